/*
 * Checks ProbeTextCounts::of against a table of short texts, each with the whole struct of counts
 * it must give; a count that a row does not name is expected at its default.
 */
#include "probe/ProbeTextCounts.h"

#include <QString>

#include <gtest/gtest.h>

using namespace mendra;

TEST(ProbeTextCounts, CountsLengthsAndEachTellingCharacterOnce)
{
    struct Case {
        const char* name;
        QString text;
        ProbeTextCounts expected;
    };
    // CR LF is one user-perceived character, so a, CR LF and b make 3 characters from 4 UTF-16
    // units, yet both controls are counted. The family takes 2 + 1 + 2 = 5 units in one character.
    const Case cases[] = {
        {"empty", QString(), {}},
        {"CR LF between letters", QStringLiteral("a\r\nb"), {.lengthUTF16 = 4, .lengthCharacters = 3, .lineFeeds = 1,
                                                             .carriageReturns = 1}},
        {"one scalar outside the BMP", QStringLiteral("😀"), {.lengthUTF16 = 2, .lengthCharacters = 1, .outsideBMP = 1}},
        {"figure space is a no-break space, thin space is nothing",
         QStringLiteral("\u2007\u2009\u00A0\u202F"), {.lengthUTF16 = 4, .lengthCharacters = 4, .noBreakSpaces = 3}},
        {"separators, object replacement and zero widths (a joiner joins the one before it)",
         QStringLiteral("\u2028\u2029\uFFFC\u200B\u200C\u200D\u2060\uFEFF"),
         {.lengthUTF16 = 8, .lengthCharacters = 7, .lineOrParagraphSeparators = 2, .objectReplacement = 1,
          .zeroWidth = 5}},
        {"a family emoji is one character of many scalars", QStringLiteral("👩\u200D👧"),
         {.lengthUTF16 = 5, .lengthCharacters = 1, .zeroWidth = 1, .outsideBMP = 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProbeTextCounts::of(c.text), c.expected);
    }
}
