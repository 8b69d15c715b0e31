/*
 * Exercises SlackDelta against message documents built with the slackTexty, textOp and emojiOp
 * helpers. The first two tests fix what parse() accepts and which operations it marks atomic; the
 * next one covers atomicLiterals(), which draws its texts from those operations. The last two
 * cover remap(), which first has to match the selection with the whole document, and then spreads
 * a corrected text over the operations so that formatting survives and atomic pieces come out as
 * they went in.
 */
#include "capture/SlackDelta.h"

#include "support/SlackDeltas.h"

#include <gtest/gtest.h>

using namespace mendra;
using namespace mendra::fakes;

namespace {

const QJsonObject bold{{QStringLiteral("bold"), true}};
const QJsonObject bullet{{QStringLiteral("list"), QStringLiteral("bullet")}};
// This character lies outside the Basic Multilingual Plane, so in a QString it takes two UTF-16
// units. The offsets that remap() works with must therefore allow for an emoji longer than one
// unit.
const QString wave = QString::fromUcs4(U"\U0001F44B");

} // namespace

TEST(SlackDelta, ParsesTextAndEmojiInsertsAndTellsTheAtomicOnes)
{
    const QJsonObject slackLink{{QStringLiteral("slacklink"), QStringLiteral("u1")}};
    const QJsonObject code{{QStringLiteral("code"), true}};
    const auto ops = SlackDelta::parse(slackTexty({textOp(QStringLiteral("plain ")), textOp(QStringLiteral("loud"), bold),
                                              textOp(QStringLiteral("@ann"), slackLink), textOp(QStringLiteral("x()"), code),
                                              emojiOp(wave, QStringLiteral("wave")), textOp(QStringLiteral("\n"), bullet),
                                              textOp(QStringLiteral("\n"))}));
    ASSERT_TRUE(ops);
    ASSERT_EQ(ops->size(), 7);
    // Bold alone leaves a text editable. The link, the code, the emoji and the line break that
    // carries a list attribute are atomic, while the bare line break at the end is not.
    const bool atomic[] = {false, false, true, true, true, true, false};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*ops)[i].atomic, atomic[i]);
    }
    EXPECT_EQ((*ops)[4].text, wave);
    // raw has to equal the inserted object whole, attributes included, so that an atomic operation
    // can be written back unchanged.
    EXPECT_EQ((*ops)[4].raw, emojiOp(wave, QStringLiteral("wave")));
}

TEST(SlackDelta, RefusesWhatIsNotADeltaOfTextAndEmoji)
{
    const QString image = slackTexty({textOp(QStringLiteral("see ")),
                                 QJsonObject{{QStringLiteral("insert"),
                                              QJsonObject{{QStringLiteral("image"), QStringLiteral("a.png")}}}},
                                 textOp(QStringLiteral("\n"))});
    // The malformed inputs fail one level deeper each time: no JSON, an array as the root, ops
    // that is not an array, an operation that is not an object, an operation without insert, and
    // an emoji whose text is a number.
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
        // There is no error value here: a document that does not parse gives the same empty list
        // as one without atomic pieces.
        EXPECT_TRUE(SlackDelta::atomicLiterals(texty).isEmpty());
        // Original and fix are the same text, so a refusal cannot come from an edit that was hard
        // to place.
        EXPECT_FALSE(SlackDelta::remap(texty, QStringLiteral("see "), QStringLiteral("see ")));
    }
}

TEST(SlackDelta, ListsAtomicTextsButNotFormattedLineBreaks)
{
    const QString texty = slackTexty({textOp(QStringLiteral("hi ")), emojiOp(wave, QStringLiteral("wave")),
                                 textOp(QStringLiteral("x()"), {{QStringLiteral("code"), true}}),
                                 textOp(QStringLiteral("\n"), bullet), emojiOp(wave, QStringLiteral("wave"))});
    // The list keeps document order and repeats, so the emoji used twice appears twice. The
    // bulleted line break is left out although parse() marks such an operation atomic.
    EXPECT_EQ(SlackDelta::atomicLiterals(texty), (QStringList{wave, QStringLiteral("x()"), wave}));
    // The map overload looks under textyKey alone; the same document stored as text/plain below
    // yields nothing.
    EXPECT_EQ(SlackDelta::atomicLiterals(QMap<QString, QString>{{SlackDelta::textyKey, texty}}),
              (QStringList{wave, QStringLiteral("x()"), wave}));
    EXPECT_TRUE(SlackDelta::atomicLiterals(QMap<QString, QString>{{QStringLiteral("text/plain"), texty}}).isEmpty());
}

TEST(SlackDelta, RemapsOnlyTheSelectionFollowedByLineFeeds)
{
    const QString teh = QStringLiteral("teh cat");
    // None, one or two line feeds may follow the selection. Anything else left over means that the
    // document is not what was selected: "teh cats\n" leaves an "s", "teh ca" is too short, and
    // "teh cat\n " ends in a space.
    EXPECT_TRUE(SlackDelta::remap(slackTexty({textOp(QStringLiteral("teh cat\n"))}), teh, QStringLiteral("the cat")));
    EXPECT_TRUE(SlackDelta::remap(slackTexty({textOp(QStringLiteral("teh cat\n\n"))}), teh, QStringLiteral("the cat")));
    EXPECT_TRUE(SlackDelta::remap(slackTexty({textOp(QStringLiteral("teh cat"))}), teh, QStringLiteral("the cat")));
    EXPECT_FALSE(SlackDelta::remap(slackTexty({textOp(QStringLiteral("teh cats\n"))}), teh, QStringLiteral("the cats")));
    EXPECT_FALSE(SlackDelta::remap(slackTexty({textOp(QStringLiteral("teh ca"))}), teh, QStringLiteral("the cat")));
    EXPECT_FALSE(SlackDelta::remap(slackTexty({textOp(QStringLiteral("teh cat\n "))}), teh, QStringLiteral("the cat")));
    // Canonically equivalent text is the same selection.
    EXPECT_TRUE(SlackDelta::remap(slackTexty({textOp(QStringLiteral("cafe\u0301\n"))}), QStringLiteral("caf\u00E9"),
                                  QStringLiteral("caf\u00E9s")));
}

TEST(SlackDelta, RemapCarriesFormattingOverToTheFix)
{
    // original is the selected plain text, without the final line feeds that in may have; fixed is
    // its correction, and out the operations expected after remapping.
    struct Case {
        const char* name;
        QJsonArray in;
        QString original;
        QString fixed;
        QJsonArray out;
    };
    // Inserted text takes the format of an editable neighbour: the space put before "there" turns
    // bold with it. With no such neighbour, as for " you" after a last emoji, it gets an operation
    // of its own without attributes. Where an emoji touches a bulleted line break there is no gap
    // to insert into, so the same " you" is dropped. In "git comit twise" only "twice" comes
    // through, because the code operation keeps its text.
    const Case cases[] = {
        {"a fixed word keeps the bold of the word it replaces",
         {textOp(QStringLiteral("I saw ")), textOp(QStringLiteral("teh"), bold), textOp(QStringLiteral(" cat\n"))},
         QStringLiteral("I saw teh cat"),
         QStringLiteral("I saw the cat"),
         {textOp(QStringLiteral("I saw ")), textOp(QStringLiteral("the"), bold), textOp(QStringLiteral(" cat\n"))}},
        {"a word after an emoji joins the plain operation after it",
         {textOp(QStringLiteral("hi ")), emojiOp(wave, QStringLiteral("wave")), textOp(QStringLiteral("there\n"), bold)},
         QStringLiteral("hi ") + wave + QStringLiteral("there"),
         QStringLiteral("hi ") + wave + QStringLiteral(" there"),
         {textOp(QStringLiteral("hi ")), emojiOp(wave, QStringLiteral("wave")), textOp(QStringLiteral(" there\n"), bold)}},
        {"a word after a last emoji becomes a plain operation",
         {textOp(QStringLiteral("hi "), bold), emojiOp(wave, QStringLiteral("wave"))},
         QStringLiteral("hi ") + wave,
         QStringLiteral("hi ") + wave + QStringLiteral(" you"),
         {textOp(QStringLiteral("hi "), bold), emojiOp(wave, QStringLiteral("wave")), textOp(QStringLiteral(" you"))}},
        {"a word before a first emoji becomes a plain operation",
         {emojiOp(wave, QStringLiteral("wave")), textOp(QStringLiteral(" hi\n"), bold)},
         wave + QStringLiteral(" hi"),
         QStringLiteral("Oh ") + wave + QStringLiteral(" hi"),
         {textOp(QStringLiteral("Oh ")), emojiOp(wave, QStringLiteral("wave")), textOp(QStringLiteral(" hi\n"), bold)}},
        {"touching atomic pieces are one protected block: nothing goes between them",
         {textOp(QStringLiteral("hi ")), emojiOp(wave, QStringLiteral("wave")), textOp(QStringLiteral("\n"), bullet)},
         QStringLiteral("hi ") + wave,
         QStringLiteral("hi ") + wave + QStringLiteral(" you"),
         {textOp(QStringLiteral("hi ")), emojiOp(wave, QStringLiteral("wave")), textOp(QStringLiteral("\n"), bullet)}},
        {"the emoji comes out identical whatever else changed",
         {emojiOp(wave, QStringLiteral("wave")), textOp(QStringLiteral(" recieve it"), bold),
          textOp(QStringLiteral(" now\n"))},
         wave + QStringLiteral(" recieve it now"),
         wave + QStringLiteral(" receive it now"),
         {emojiOp(wave, QStringLiteral("wave")), textOp(QStringLiteral(" receive it"), bold),
          textOp(QStringLiteral(" now\n"))}},
        {"a change to an atomic piece is undone",
         {textOp(QStringLiteral("run ")), textOp(QStringLiteral("git comit"), {{QStringLiteral("code"), true}}),
          textOp(QStringLiteral(" twise\n"))},
         QStringLiteral("run git comit twise"),
         QStringLiteral("run git commit twice"),
         {textOp(QStringLiteral("run ")), textOp(QStringLiteral("git comit"), {{QStringLiteral("code"), true}}),
          textOp(QStringLiteral(" twice\n"))}},
        {"an unchanged text gives the same operations",
         {textOp(QStringLiteral("ok ")), textOp(QStringLiteral("fine"), bold), textOp(QStringLiteral("\n"))},
         QStringLiteral("ok fine"),
         QStringLiteral("ok fine"),
         {textOp(QStringLiteral("ok ")), textOp(QStringLiteral("fine"), bold), textOp(QStringLiteral("\n"))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> out = SlackDelta::remap(slackTexty(c.in), c.original, c.fixed);
        // Asserted rather than expected, because the next lines dereference the result.
        ASSERT_TRUE(out);
        EXPECT_EQ(opsOf(*out), c.out);
        // JSON escapes a line feed inside a string, so a raw one in the output could only come
        // from indented formatting.
        EXPECT_FALSE(out->contains(QLatin1Char(0x0A))) << "compact JSON";
    }
}
