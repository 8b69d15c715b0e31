#pragma once
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace mendra {

// Slack's rich text as it travels on the clipboard (the custom-data pair "slack/texty"): a JSON object whose
// "ops" list the message as insert operations, each a text or an emoji object with optional attributes.
// Positions count user-perceived characters.
namespace SlackDelta {

inline const QString textyKey = QStringLiteral("slack/texty");

// One operation of a delta.
struct Op {
    QJsonObject raw; // the operation exactly as parsed
    QString text;    // its "insert" text, or the emoji's text
    bool atomic = false; // an emoji, code, text with Slack's own attributes, or a formatted line break

    friend bool operator==(const Op&, const Op&) = default;
};

// The operations in order, or nothing when the text is not a delta of string and emoji inserts.
std::optional<QList<Op>> parse(const QString& texty);

// The texts of the atomic operations in order, formatted line breaks left out; empty when it does not parse.
QStringList atomicLiterals(const QString& texty);
// The same for the "slack/texty" pair of copied custom data; empty without one.
QStringList atomicLiterals(const QMap<QString, QString>& custom);

// The delta carried over to `fixed`: atomic pieces kept exactly, changed words in the formatting of the text
// they replace or sit next to. Nothing when the delta does not describe `original` (followed only by line
// feeds) or an atomic piece would not survive.
std::optional<QString> remap(const QString& texty, const QString& original, const QString& fixed);

} // namespace SlackDelta
} // namespace mendra
