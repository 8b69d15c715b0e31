#pragma once
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace mendra {

// The shape of what a copy put on the clipboard.
class CopyFormat {
public:
    enum Value {
        plain, // plain text only
        slack, // plain text and Slack's rich-text delta in Chromium custom data
        other, // anything else: formatted text, images, several items
    };

    // One type of a clipboard item, with its data when the data could be read.
    struct Entry {
        QString type;
        std::optional<QByteArray> data;
    };
    using Item = QList<Entry>;

    constexpr CopyFormat(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Types that count as plain text, or as markers that carry nothing.
    static const QSet<QString>& plainTypes();
    // The only keys the custom data of a Slack copy may hold.
    static const QSet<QString>& slackCustomKeys();

    // The clipboard's items, each with its types in order.
    static CopyFormat of(const QList<Item>& items);

    QString caseName() const;

private:
    Value value_;
};

} // namespace mendra
