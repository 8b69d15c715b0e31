#pragma once
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <ostream>

// Building Slack rich-text deltas in tests.
namespace mendra::fakes {

// A text insert, with attributes when there are any.
inline QJsonObject textOp(const QString& insert, const QJsonObject& attributes = {})
{
    QJsonObject op{{QStringLiteral("insert"), insert}};
    if (!attributes.isEmpty())
        op.insert(QStringLiteral("attributes"), attributes);
    return op;
}

// An emoji insert shown as `shown`, with the extra keys Slack carries along.
inline QJsonObject emojiOp(const QString& shown, const QString& name = QStringLiteral("wave"))
{
    return QJsonObject{
        {QStringLiteral("insert"),
         QJsonObject{{QStringLiteral("slackemoji"),
                      QJsonObject{{QStringLiteral("text"), shown}, {QStringLiteral("name"), name}}}}},
        {QStringLiteral("unicode"), QStringLiteral("1f44b")}};
}

// The delta text of `ops`, compact as Slack writes it.
inline QString slackTexty(const QJsonArray& ops)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("ops"), ops}}).toJson(QJsonDocument::Compact));
}

// The delta of `text` followed by a line feed, its characters from `plain` on marked as code (atomic).
inline QString codeAfter(const QString& text, qsizetype plain)
{
    return slackTexty({textOp(text.left(plain)), textOp(text.mid(plain), {{QStringLiteral("code"), true}}),
                       textOp(QStringLiteral("\n"))});
}

// The "ops" of a delta text.
inline QJsonArray opsOf(const QString& texty)
{
    return QJsonDocument::fromJson(texty.toUtf8()).object().value(QLatin1String("ops")).toArray();
}

} // namespace mendra::fakes

QT_BEGIN_NAMESPACE
inline void PrintTo(const QJsonArray& ops, std::ostream* os)
{
    *os << QJsonDocument(ops).toJson(QJsonDocument::Compact).toStdString();
}
QT_END_NAMESPACE
