/*
 * Feeds BoxProbe hand-made pasteboard snapshots and pairs of texts and checks the figures it gives
 * back. The helpers build the input: payload() stands for the chosen paste, item() for one
 * pasteboard item, and custom() for Chromium data that decodes. copyFacts() reduces these to
 * counts and lengths, with type, tag and key names it does not list gathered under "other", and
 * compare() sets a box's text against what was copied. The tests share no state.
 */
#include "capture/ChromiumCustomData.h"
#include "probe/CopyFacts.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;
using Counts = QMap<QString, qint64>;

namespace {

PastePayload payload(const QString& plain, CopyFormat format = CopyFormat::plain)
{
    return PastePayload{plain, {}, format};
}

// Insert replaces, so a type given twice in one item would keep only its last data.
QMap<QString, QByteArray> item(std::initializer_list<std::pair<const char*, QByteArray>> types)
{
    QMap<QString, QByteArray> map;
    for (const auto& [type, data] : types)
        map.insert(QString::fromLatin1(type), data);
    return map;
}

QByteArray custom(const QMap<QString, QString>& pairs)
{
    return ChromiumCustomData::encode(pairs);
}

} // namespace

// Totals cover all nine items even though the list stops at eight: 9 items of 2 types give
// typeCount 18, and the one unlisted type in each gives otherTypes 9.
TEST(CopyFacts, CountsEveryItemAndListsTheFirstEight)
{
    PasteboardSnapshot nine;
    for (int i = 0; i < 9; ++i)
        nine.items.append(item({{"public.utf8-plain-text", "abc"}, {"text/x-own-format", "12345"}}));
    const ProbeCopy copy = BoxProbe::copyFacts(payload(QStringLiteral("abc")), nine, ProbeCopySource::probeOnly);
    EXPECT_EQ(copy.source, ProbeCopySource::probeOnly);
    EXPECT_EQ(copy.itemCount, 9);
    EXPECT_EQ(copy.items.size(), 8);
    EXPECT_TRUE(copy.itemsTruncated);
    EXPECT_EQ(copy.typeCount, 18);
    EXPECT_EQ(copy.otherTypes, 9);
    // Sizes are byte lengths: "abc" gives 3, and the five bytes of the unlisted type go under
    // "other", so its name does not appear.
    EXPECT_EQ(copy.items.first(), (Counts{{"public.utf8-plain-text", 3}, {"other", 5}}));
    EXPECT_EQ(copy.format, QStringLiteral("plain"));
    EXPECT_EQ(copy.plainLengthUTF16, 3);
    EXPECT_FALSE(copy.chromiumCustomKeys);
    EXPECT_FALSE(copy.htmlTags);
}

// Unlisted types within one item share a single "other" entry that sums their bytes, 10 + 5 = 15,
// while otherTypes still counts the two types. The false that closes the snapshot comes back as
// allDataReadable.
TEST(CopyFacts, MergesUnknownTypesAndNamesTheX11Targets)
{
    PasteboardSnapshot one{{item({{"application/x-secret-a", QByteArray(10, 'a')},
                                  {"application/x-secret-b", QByteArray(5, 'b')},
                                  {"UTF8_STRING", "hello"},
                                  {"text/plain;charset=utf-8", "hello"},
                                  {"TEXT", "hello"}})},
                           false};
    const ProbeCopy copy = BoxProbe::copyFacts(payload(QStringLiteral("hello")), one, ProbeCopySource::wholeBoxFlow);
    EXPECT_EQ(copy.items, (QList<Counts>{{{"other", 15}, {"UTF8_STRING", 5}, {"text/plain;charset=utf-8", 5},
                                          {"TEXT", 5}}}));
    EXPECT_EQ(copy.otherTypes, 2);
    EXPECT_FALSE(copy.itemsTruncated);
    EXPECT_FALSE(copy.allDataReadable);
}

// The item totals and the details follow different rules: htmlItems and chromiumCustomItems count
// both items, yet tags come from the first HTML alone and keys from the first custom data that can
// be decoded.
TEST(CopyFacts, TakesTheFirstHtmlAndTheFirstCustomDataThatDecodes)
{
    // The macOS and the X11 type names must give the same facts, so each pair runs through the
    // same shape.
    for (const auto& [html, customType] : {std::pair{"public.html", "org.chromium.web-custom-data"},
                                           std::pair{"text/html", "chromium/x-web-custom-data"}}) {
        SCOPED_TRACE(html);
        const PasteboardSnapshot shape{
            {item({{html, "<b class=x>one</b>"}, {customType, "not custom data"}}),
             item({{html, "<i>two</i><i>three</i>"},
                   {customType, custom({{QStringLiteral("slack/texty"), QStringLiteral("12345")},
                                        {QStringLiteral("qzxjvk"), QStringLiteral("abc")},
                                        {QStringLiteral("another"), QStringLiteral("de")}})}})},
            true};
        const ProbeCopy copy =
            BoxProbe::copyFacts(payload(QStringLiteral("one"), CopyFormat::other), shape, ProbeCopySource::wholeBoxFlow);
        EXPECT_EQ(copy.htmlItems, 2);
        // The two i tags of the second item are left out; adding them up would give i a count of
        // 2.
        EXPECT_EQ(copy.htmlTags, (Counts{{"b", 1}}));
        EXPECT_EQ(copy.htmlOtherTags, 0);
        EXPECT_EQ(copy.htmlAttributes, (Counts{{"class", 1}}));
        EXPECT_EQ(copy.htmlOtherAttributes, 0);
        EXPECT_EQ(copy.chromiumCustomItems, 2);
        // Values are measured, not shown: "12345" gives 5, and the two unlisted keys add 3 + 2
        // under "other". The undecodable data in the first item must not end the search.
        EXPECT_EQ(copy.chromiumCustomKeys, (Counts{{"slack/texty", 5}, {"other", 5}}));
        EXPECT_EQ(copy.chromiumOtherKeys, 2);
        EXPECT_EQ(copy.format, QStringLiteral("other"));
    }
}

// Item totals are plain zeros, but the tag, attribute and key figures stay unset, which keeps "no
// HTML there" apart from "HTML without tags".
TEST(CopyFacts, AnEmptyClipboardGivesCountsAndNothingElse)
{
    const ProbeCopy copy = BoxProbe::copyFacts(payload(QStringLiteral("x"), CopyFormat::slack), PasteboardSnapshot{},
                                               ProbeCopySource::wholeBoxFlow);
    EXPECT_TRUE(copy.items.isEmpty());
    EXPECT_EQ(copy.itemCount, 0);
    EXPECT_FALSE(copy.itemsTruncated);
    EXPECT_EQ(copy.chromiumCustomItems, 0);
    EXPECT_EQ(copy.htmlItems, 0);
    EXPECT_FALSE(copy.chromiumCustomKeys);
    EXPECT_FALSE(copy.chromiumOtherKeys);
    EXPECT_FALSE(copy.htmlTags);
    EXPECT_FALSE(copy.htmlOtherTags);
    EXPECT_FALSE(copy.htmlAttributes);
    EXPECT_FALSE(copy.htmlOtherAttributes);
    EXPECT_EQ(copy.format, QStringLiteral("slack"));
}

// Equality is exact, while sameBox is looser: it accepts a difference in line ends but is false
// when either side is empty, even if both are.
TEST(CopyFacts, ComparesTheValueWithTheCopyByCodeUnits)
{
    struct Case {
        const char* name;
        QString value;
        QString copy;
        bool equal;
        bool sameBox;
        // Index of the first UTF-16 unit that differs, or unset for equal texts. When one text is
        // the start of the other it is the shorter length, so "abc" against "abcd" gives 3.
        std::optional<qint64> firstDifference;
    };
    const Case cases[] = {
        {"line ends differ", QStringLiteral("a\r\nb"), QStringLiteral("a\nb"), false, true, 1},
        {"nothing copied", QStringLiteral("abc"), QString(), false, false, 0},
        {"nothing in the box", QString(), QStringLiteral("abc"), false, false, 0},
        {"both empty", QString(), QString(), true, false, std::nullopt},
        {"the copy runs on", QStringLiteral("abc"), QStringLiteral("abcd"), false, false, 3},
        {"the same", QStringLiteral("héllo"), QStringLiteral("héllo"), true, true, std::nullopt},
        {"composed and decomposed", QStringLiteral("\u00e9"), QStringLiteral("e\u0301"), false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProbeComparison comparison = BoxProbe::compare(c.value, c.copy);
        EXPECT_EQ(comparison.equal, c.equal);
        EXPECT_EQ(comparison.sameBox, c.sameBox);
        EXPECT_EQ(comparison.firstDifferenceUTF16, c.firstDifference);
        EXPECT_EQ(comparison.value, ProbeTextCounts::of(c.value));
        EXPECT_EQ(comparison.copy, ProbeTextCounts::of(c.copy));
    }
}
