#pragma once
#include <QSet>
#include <QString>

#include <optional>

namespace mendra {

// A name taken from another application, in the only form a probe report may hold it: one that passed a closed
// list or a narrow fixed shape, else the word "other". Only the factories below make one.
class ProbeMarkup {
public:
    static inline const QString otherText = QStringLiteral("other");

    const QString& text() const { return text_; }
    bool operator==(const ProbeMarkup&) const = default;

    // An accessibility role or subrole: "AX" and ASCII letters, at most 40 UTF-8 bytes; nothing for no name.
    static std::optional<ProbeMarkup> axName(const std::optional<QString>& name);
    // A bundle identifier: 1 to 100 bytes of ASCII letters, digits, "." and "-".
    static ProbeMarkup bundleID(const QString& identifier);
    // A version: 1 to 64 bytes of ASCII letters, digits, "+", "." and "-".
    static ProbeMarkup version(const QString& version);
    // The operating system's version, which this program builds from numbers: at most 40 UTF-8 bytes.
    static ProbeMarkup systemVersion(const QString& version);
    static ProbeMarkup other() { return ProbeMarkup(otherText); }

    // An HTML attribute name as the census counts it: a known name lower-cased, a wildcard for the data- and
    // aria- families, nothing for any other name.
    static std::optional<QString> attributeName(const QString& name);

    // The clipboard type names a report may name: the platform's plain-text and marker types, the common rich
    // formats, and the targets of the X11 clipboard. Any other name is written "other".
    static const QSet<QString>& knownTypeNames();
    // A clipboard type name or a Chromium custom-data key as a report writes it.
    static QString typeName(const QString& name);
    static const QSet<QString>& knownAttributes();
    // The wildcard names attributeName gives, in the order it tests them.
    static const QString& dataWildcard();
    static const QString& ariaWildcard();

private:
    explicit ProbeMarkup(QString text) : text_(std::move(text)) {}
    QString text_;
};

} // namespace mendra
