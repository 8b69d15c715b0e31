#include "capture/SlackDelta.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

using namespace mendra;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QJsonArray& ops, std::ostream* os)
{
    *os << QJsonDocument(ops).toJson(QJsonDocument::Compact).toStdString();
}
QT_END_NAMESPACE

namespace {

QString delta(const QJsonArray& ops)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("ops"), ops}}).toJson());
}

QJsonArray opsOf(const QString& texty)
{
    return QJsonDocument::fromJson(texty.toUtf8()).object().value(QLatin1String("ops")).toArray();
}

QJsonObject text(const QString& insert, const QJsonObject& attributes = {})
{
    QJsonObject op{{QStringLiteral("insert"), insert}};
    if (!attributes.isEmpty())
        op.insert(QStringLiteral("attributes"), attributes);
    return op;
}

QJsonObject emoji(const QString& shown, const QString& name)
{
    return QJsonObject{
        {QStringLiteral("insert"),
         QJsonObject{{QStringLiteral("slackemoji"),
                      QJsonObject{{QStringLiteral("text"), shown}, {QStringLiteral("name"), name}}}}},
        {QStringLiteral("unicode"), QStringLiteral("1f44b")}};
}

const QJsonObject bold{{QStringLiteral("bold"), true}};
const QJsonObject bullet{{QStringLiteral("list"), QStringLiteral("bullet")}};
const QString wave = QString::fromUcs4(U"\U0001F44B");

} // namespace

TEST(SlackDelta, ParsesTextAndEmojiInsertsAndTellsTheAtomicOnes)
{
    const QJsonObject slackLink{{QStringLiteral("slacklink"), QStringLiteral("u1")}};
    const QJsonObject code{{QStringLiteral("code"), true}};
    const auto ops = SlackDelta::parse(delta({text(QStringLiteral("plain ")), text(QStringLiteral("loud"), bold),
                                              text(QStringLiteral("@ann"), slackLink), text(QStringLiteral("x()"), code),
                                              emoji(wave, QStringLiteral("wave")), text(QStringLiteral("\n"), bullet),
                                              text(QStringLiteral("\n"))}));
    ASSERT_TRUE(ops);
    ASSERT_EQ(ops->size(), 7);
    const bool atomic[] = {false, false, true, true, true, true, false};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*ops)[i].atomic, atomic[i]);
    }
    EXPECT_EQ((*ops)[4].text, wave);
    EXPECT_EQ((*ops)[4].raw, emoji(wave, QStringLiteral("wave")));
}

TEST(SlackDelta, RefusesWhatIsNotADeltaOfTextAndEmoji)
{
    const QString image = delta({text(QStringLiteral("see ")),
                                 QJsonObject{{QStringLiteral("insert"),
                                              QJsonObject{{QStringLiteral("image"), QStringLiteral("a.png")}}}},
                                 text(QStringLiteral("\n"))});
    const QString cases[] = {
        image,
        QStringLiteral("not json"),
        QStringLiteral("[]"),
        QStringLiteral("{\"ops\":{}}"),
        QStringLiteral("{\"ops\":[1]}"),
        QStringLiteral("{\"ops\":[{\"attributes\":{}}]}"),
        QStringLiteral("{\"ops\":[{\"insert\":{\"slackemoji\":{\"text\":5}}}]}"),
    };
    for (const QString& texty : cases) {
        SCOPED_TRACE(texty.toStdString());
        EXPECT_FALSE(SlackDelta::parse(texty));
        EXPECT_TRUE(SlackDelta::atomicLiterals(texty).isEmpty());
        EXPECT_FALSE(SlackDelta::remap(texty, QStringLiteral("see "), QStringLiteral("see ")));
    }
}

TEST(SlackDelta, ListsAtomicTextsButNotFormattedLineBreaks)
{
    const QString texty = delta({text(QStringLiteral("hi ")), emoji(wave, QStringLiteral("wave")),
                                 text(QStringLiteral("x()"), {{QStringLiteral("code"), true}}),
                                 text(QStringLiteral("\n"), bullet), emoji(wave, QStringLiteral("wave"))});
    EXPECT_EQ(SlackDelta::atomicLiterals(texty), (QStringList{wave, QStringLiteral("x()"), wave}));
    EXPECT_EQ(SlackDelta::atomicLiterals(QMap<QString, QString>{{SlackDelta::textyKey, texty}}),
              (QStringList{wave, QStringLiteral("x()"), wave}));
    EXPECT_TRUE(SlackDelta::atomicLiterals(QMap<QString, QString>{{QStringLiteral("text/plain"), texty}}).isEmpty());
}

TEST(SlackDelta, RemapsOnlyTheSelectionFollowedByLineFeeds)
{
    const QString teh = QStringLiteral("teh cat");
    EXPECT_TRUE(SlackDelta::remap(delta({text(QStringLiteral("teh cat\n"))}), teh, QStringLiteral("the cat")));
    EXPECT_TRUE(SlackDelta::remap(delta({text(QStringLiteral("teh cat\n\n"))}), teh, QStringLiteral("the cat")));
    EXPECT_TRUE(SlackDelta::remap(delta({text(QStringLiteral("teh cat"))}), teh, QStringLiteral("the cat")));
    EXPECT_FALSE(SlackDelta::remap(delta({text(QStringLiteral("teh cats\n"))}), teh, QStringLiteral("the cats")));
    EXPECT_FALSE(SlackDelta::remap(delta({text(QStringLiteral("teh ca"))}), teh, QStringLiteral("the cat")));
    EXPECT_FALSE(SlackDelta::remap(delta({text(QStringLiteral("teh cat\n "))}), teh, QStringLiteral("the cat")));
    // Canonically equivalent text is the same selection.
    EXPECT_TRUE(SlackDelta::remap(delta({text(QStringLiteral("cafe\u0301\n"))}), QStringLiteral("caf\u00E9"),
                                  QStringLiteral("caf\u00E9s")));
}

TEST(SlackDelta, RemapCarriesFormattingOverToTheFix)
{
    struct Case {
        const char* name;
        QJsonArray in;
        QString original;
        QString fixed;
        QJsonArray out;
    };
    const Case cases[] = {
        {"a fixed word keeps the bold of the word it replaces",
         {text(QStringLiteral("I saw ")), text(QStringLiteral("teh"), bold), text(QStringLiteral(" cat\n"))},
         QStringLiteral("I saw teh cat"),
         QStringLiteral("I saw the cat"),
         {text(QStringLiteral("I saw ")), text(QStringLiteral("the"), bold), text(QStringLiteral(" cat\n"))}},
        {"a word after an emoji joins the plain operation after it",
         {text(QStringLiteral("hi ")), emoji(wave, QStringLiteral("wave")), text(QStringLiteral("there\n"), bold)},
         QStringLiteral("hi ") + wave + QStringLiteral("there"),
         QStringLiteral("hi ") + wave + QStringLiteral(" there"),
         {text(QStringLiteral("hi ")), emoji(wave, QStringLiteral("wave")), text(QStringLiteral(" there\n"), bold)}},
        {"a word after a last emoji becomes a plain operation",
         {text(QStringLiteral("hi "), bold), emoji(wave, QStringLiteral("wave"))},
         QStringLiteral("hi ") + wave,
         QStringLiteral("hi ") + wave + QStringLiteral(" you"),
         {text(QStringLiteral("hi "), bold), emoji(wave, QStringLiteral("wave")), text(QStringLiteral(" you"))}},
        {"a word before a first emoji becomes a plain operation",
         {emoji(wave, QStringLiteral("wave")), text(QStringLiteral(" hi\n"), bold)},
         wave + QStringLiteral(" hi"),
         QStringLiteral("Oh ") + wave + QStringLiteral(" hi"),
         {text(QStringLiteral("Oh ")), emoji(wave, QStringLiteral("wave")), text(QStringLiteral(" hi\n"), bold)}},
        {"touching atomic pieces are one protected block: nothing goes between them",
         {text(QStringLiteral("hi ")), emoji(wave, QStringLiteral("wave")), text(QStringLiteral("\n"), bullet)},
         QStringLiteral("hi ") + wave,
         QStringLiteral("hi ") + wave + QStringLiteral(" you"),
         {text(QStringLiteral("hi ")), emoji(wave, QStringLiteral("wave")), text(QStringLiteral("\n"), bullet)}},
        {"the emoji comes out identical whatever else changed",
         {emoji(wave, QStringLiteral("wave")), text(QStringLiteral(" recieve it"), bold),
          text(QStringLiteral(" now\n"))},
         wave + QStringLiteral(" recieve it now"),
         wave + QStringLiteral(" receive it now"),
         {emoji(wave, QStringLiteral("wave")), text(QStringLiteral(" receive it"), bold),
          text(QStringLiteral(" now\n"))}},
        {"a change to an atomic piece is undone",
         {text(QStringLiteral("run ")), text(QStringLiteral("git comit"), {{QStringLiteral("code"), true}}),
          text(QStringLiteral(" twise\n"))},
         QStringLiteral("run git comit twise"),
         QStringLiteral("run git commit twice"),
         {text(QStringLiteral("run ")), text(QStringLiteral("git comit"), {{QStringLiteral("code"), true}}),
          text(QStringLiteral(" twice\n"))}},
        {"an unchanged text gives the same operations",
         {text(QStringLiteral("ok ")), text(QStringLiteral("fine"), bold), text(QStringLiteral("\n"))},
         QStringLiteral("ok fine"),
         QStringLiteral("ok fine"),
         {text(QStringLiteral("ok ")), text(QStringLiteral("fine"), bold), text(QStringLiteral("\n"))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> out = SlackDelta::remap(delta(c.in), c.original, c.fixed);
        ASSERT_TRUE(out);
        EXPECT_EQ(opsOf(*out), c.out);
        EXPECT_FALSE(out->contains(QLatin1Char(0x0A))) << "compact JSON";
    }
}
