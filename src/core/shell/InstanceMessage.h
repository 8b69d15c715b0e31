#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

namespace mendra {

// What a second launch tells the running instance over the local socket: open again, or a URL of the program's
// own scheme. Anything else is refused on arrival, so a peer can do no more than those two things.
struct InstanceMessage {
    enum class Kind { reopen, url };

    // One message is one line; longer input is refused.
    static constexpr int maxBytes = 2048;

    Kind kind = Kind::reopen;
    QString url; // only for url

    static InstanceMessage reopen() { return {Kind::reopen, {}}; }
    static InstanceMessage openURL(QString url) { return {Kind::url, std::move(url)}; }

    // "reopen\n" or "url " + the URL + "\n".
    QByteArray encode() const;
    // Exactly one of the two lines, the URL being one that URLRoute leads somewhere; else nothing.
    static std::optional<InstanceMessage> decode(const QByteArray& line);

    bool operator==(const InstanceMessage&) const = default;
};

} // namespace mendra
