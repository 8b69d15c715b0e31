/*
 * Checks that a fixed text gets the leading and trailing whitespace of the original while its own
 * edges are dropped. A single table covers the plain cases, Unicode whitespace and blank input.
 */
#include "fix/EdgeWhitespace.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(EdgeWhitespace, KeepsTheOriginalEdgesAroundTheFix)
{
    // The edges come from the original and the middle from the fix: " teh " with "\n\tthe\r\n"
    // gives " the ".
    struct Case {
        const char* name;
        QString original;
        QString fixed;
        QString expected;
    };
    // Edges are taken in whole user-visible characters, so CRLF and a space with a combining mark
    // are not split. A blank original has no text to separate its edges, so the fix is returned as
    // it came. With a blank fix only the edges remain, here one leading and one trailing space.
    const Case cases[] = {
        {"service dropped the edges", "  teh cat sat \n", "The cat sat.", "  The cat sat. \n"},
        {"service added edges the user had none of", "teh cat", " The cat. ", "The cat."},
        {"service trimmed one edge and kept another", "\tteh cat\n", "The cat.\n", "\tThe cat.\n"},
        {"service edges replaced by the user's", " teh ", "\n\tthe\r\n", " the "},
        {"CRLF is one character and survives whole", "\r\nteh\r\n", "the", "\r\nthe\r\n"},
        {"no-break space is whitespace", QString::fromUtf8("\xC2\xA0teh\xC2\xA0"), "the",
         QString::fromUtf8("\xC2\xA0the\xC2\xA0")},
        {"ideographic space and line separator are whitespace", QString::fromUtf8("\xE3\x80\x80teh\xE2\x80\xA8"),
         "the", QString::fromUtf8("\xE3\x80\x80the\xE2\x80\xA8")},
        {"zero-width space is not whitespace", QString::fromUtf8("\xE2\x80\x8Bteh\xE2\x80\x8B"), " the ", "the"},
        {"a combining mark stays with its space", QString::fromUtf8("teh \xCC\x81"), "the",
         QString::fromUtf8("the \xCC\x81")},
        {"interior whitespace of the fix is untouched", " a  b ", "A\n\nB", " A\n\nB "},
        {"all-space original leaves the fix alone", "   ", " the ", " the "},
        {"all-blank mixed original leaves the fix alone", " \t\r\n", "\tthe", "\tthe"},
        {"empty original leaves the fix alone", "", " the ", " the "},
        {"blank fix keeps only the edges", " teh ", "  ", "  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EdgeWhitespace::keep(c.original, c.fixed), c.expected);
    }
}
