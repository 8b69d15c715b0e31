/*
 * Pins down how ProbeDOM turns class names, a role and a role description into a sorted list of
 * known markers, and how it reduces classes and an identifier to counts and lengths. The first
 * test feeds a table of inputs to the static matcher; the second builds whole objects through make
 * and reads their fields. Both depend on absent input staying distinct from empty input.
 */
#include "probe/ProbeDOM.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(ProbeDOM, MatchesKnownMarkersWholeAndWithoutCaseAndSortsThemByBytes)
{
    using Classes = std::optional<QStringList>;
    struct Case {
        const char* name;
        Classes classes;
        std::optional<QString> role;
        std::optional<QString> roleDescription;
        QStringList expected;
    };
    // Expected lists are in byte order, so uppercase comes first: P (0x50) sorts ahead of g
    // (0x67). Each result uses the table's spelling, not the input's, and a marker found twice
    // appears once.
    const Case cases[] = {
        {"mixed case, a repeat and an editor",
         QStringList{QStringLiteral("Gmail_Quote"), QStringLiteral("gmail_quote"), QStringLiteral("ProseMirror")},
         std::nullopt, std::nullopt, {QStringLiteral("ProseMirror"), QStringLiteral("gmail_quote")}},
        {"no classes, a block-quote role description", std::nullopt, std::nullopt, QStringLiteral("BlockQuote"),
         {QStringLiteral("blockquote")}},
        {"the role and the class say the same", QStringList{QStringLiteral("blockquote")},
         QStringLiteral("AXBlockquote"), std::nullopt, {QStringLiteral("blockquote")}},
        {"whole names only", QStringList{QStringLiteral("gmail_quote2"), QStringLiteral("my-ProseMirror")},
         std::nullopt, std::nullopt, {}},
        {"spelled as the table spells them",
         QStringList{QStringLiteral("applemailsignature"), QStringLiteral("QL-EDITOR")}, std::nullopt, std::nullopt,
         {QStringLiteral("AppleMailSignature"), QStringLiteral("ql-editor")}},
        {"a description that only contains the word", std::nullopt, std::nullopt, QStringLiteral("blockquote group"),
         {}},
    };
    for (const Case& c : cases) {
        // Names the failing row, since all rows share one assertion.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProbeDOM::matched(c.classes, c.role, c.roleDescription), c.expected);
    }
    // Adding or removing a marker name means updating both sizes.
    EXPECT_EQ(ProbeDOM::markerNames().size(), 19);
    EXPECT_EQ(ProbeDOM::byLowercase().size(), 19);
}

TEST(ProbeDOM, CountsClassesAndKeepsTheThreeStatesOfTheIdentifier)
{
    const ProbeDOM two = ProbeDOM::make(QStringList{QStringLiteral("a"), QStringLiteral("bc")}, std::nullopt,
                                        std::nullopt, std::nullopt);
    EXPECT_EQ(two.classCount, 2);
    // Lengths are summed without separators: 1 + 2 = 3.
    EXPECT_EQ(two.classLengthUTF16, 3);
    EXPECT_TRUE(two.markers.isEmpty());
    // The identifier was not asked for, so this optional must be unset; a stored false would fail
    // the EXPECT_EQ checks' counterpart here only by being distinguished below.
    EXPECT_FALSE(two.hasIdentifier);
    EXPECT_FALSE(two.identifierLengthUTF16);

    const ProbeDOM noList = ProbeDOM::make(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_FALSE(noList.classCount);
    EXPECT_FALSE(noList.classLengthUTF16);
    const ProbeDOM emptyList = ProbeDOM::make(QStringList(), std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(emptyList.classCount, 0);
    EXPECT_EQ(emptyList.classLengthUTF16, 0);

    using Asked = ProbeDOM::AskedIdentifier;
    // The outer optional is set and the inner one is empty: asked for, but none found.
    const ProbeDOM none = ProbeDOM::make(std::nullopt, std::nullopt, std::nullopt, Asked(std::optional<QString>()));
    EXPECT_EQ(none.hasIdentifier, false);
    EXPECT_FALSE(none.identifierLengthUTF16);
    const ProbeDOM empty = ProbeDOM::make(std::nullopt, std::nullopt, std::nullopt, Asked(QString()));
    EXPECT_EQ(empty.hasIdentifier, true);
    EXPECT_EQ(empty.identifierLengthUTF16, 0);
    // The emoji lies outside the BMP and takes a surrogate pair, so the length is 1 + 2 = 3.
    const ProbeDOM emoji = ProbeDOM::make(std::nullopt, std::nullopt, std::nullopt, Asked(QStringLiteral("x😀")));
    EXPECT_EQ(emoji.identifierLengthUTF16, 3);
}
