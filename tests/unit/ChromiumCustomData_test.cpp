/*
 * Checks the writing and reading of a binary record of string pairs: a payload size, a pair count,
 * then each key and value as a length-prefixed UTF-16 string. The helpers build on one another,
 * from single bytes up to a whole record, so the expected data doesn't depend on the encoder under
 * test. Decoding returns an optional, and the tests separate input that must be refused from loose
 * input that must still be read.
 */
#include "capture/ChromiumCustomData.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace mendra;

namespace {

// Taking int lets callers mix numbers, character literals and masked values without narrowing
// errors; only the low eight bits of each are kept.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Little-endian, lowest byte first: 20 becomes 20, 0, 0, 0.
QByteArray u32(quint32 v)
{
    return bytes({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24 & 0xFF)});
}

// One string as the record holds it: length in UTF-16 units, the units, padding.
QByteArray str(const QString& text, bool pad = true)
{
    QByteArray out = u32(quint32(text.size()));
    for (QChar c : text)
        out.append(bytes({c.unicode() & 0xFF, c.unicode() >> 8}));
    // The length field takes four bytes, so only an odd number of units needs padding, and then
    // two zero bytes. The length doesn't count them: "c" is stored as length 1, two bytes of text
    // and two of padding. Without pad the string may end off a four-byte boundary.
    while (pad && out.size() % 4)
        out.append('\0');
    return out;
}

// The size covers the count and the body but not its own four bytes, so a record without a body
// has size 4. The count is taken as given and may disagree with the body, which the refusal cases
// rely on.
QByteArray record(quint32 count, const QByteArray& body)
{
    const QByteArray payload = u32(count) + body;
    return u32(quint32(payload.size())) + payload;
}

// Size 20, one pair, "ab" with length 2 and no padding, then "c" with length 1 and two padding
// bytes: 24 bytes with the size field.
const QByteArray oneAbC = bytes({20, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 'b', 0, 1, 0, 0, 0, 'c', 0, 0, 0});

} // namespace

TEST(ChromiumCustomData, EncodesTheOnePairExampleByteForByteAndDecodesItBack)
{
    const QByteArray encoded = ChromiumCustomData::encode({{QStringLiteral("ab"), QStringLiteral("c")}});
    EXPECT_EQ(encoded, oneAbC);
    EXPECT_EQ(encoded.size(), 24);

    const auto decoded = ChromiumCustomData::decode(oneAbC);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, (QMap<QString, QString>{{QStringLiteral("ab"), QStringLiteral("c")}}));
    EXPECT_EQ(ChromiumCustomData::encode(*decoded), oneAbC);
}

TEST(ChromiumCustomData, EmptyRecordIsEightBytesBothWays)
{
    const QByteArray empty = bytes({4, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(ChromiumCustomData::encode({}), empty);
    const auto decoded = ChromiumCustomData::decode(empty);
    // An empty map is a success and must stay distinct from a refusal, which is an empty optional.
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->isEmpty());
}

TEST(ChromiumCustomData, EncodesKeysInCodePointOrderWithPadding)
{
    const QString astral = QString::fromUcs4(U"\U0001F600");
    // QMap iterates by UTF-16 unit, where the surrogate 0xD83D comes before 0xFF01, so the encoder
    // can't simply follow the map's own order.
    const QMap<QString, QString> pairs = {{QStringLiteral("slack/texty"), QStringLiteral("{}")},
                                          {QStringLiteral("public.utf8-plain-text"), QStringLiteral("hé")},
                                          {astral, QStringLiteral("x")},
                                          {QString(QChar(0xFF01)), QString()}};
    // U+FF01 sorts before U+1F600 by code point, though its UTF-16 unit is the larger.
    const QByteArray expected = record(4, str(QStringLiteral("public.utf8-plain-text")) + str(QStringLiteral("hé"))
                                              + str(QStringLiteral("slack/texty")) + str(QStringLiteral("{}"))
                                              + str(QString(QChar(0xFF01))) + str(QString()) + str(astral)
                                              + str(QStringLiteral("x")));
    EXPECT_EQ(ChromiumCustomData::encode(pairs), expected);
    EXPECT_EQ(ChromiumCustomData::decode(expected), pairs);
}

TEST(ChromiumCustomData, RefusesTruncatedAndOversizedRecords)
{
    struct Case {
        const char* name;
        QByteArray data;
    };
    // Each row breaks at a different point of the read. In the wrapping row a doubled length of 0
    // would pass for an empty key, and the "v" after it would then read as a valid value, so the
    // record would be wrongly accepted.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"seven bytes", bytes({4, 0, 0, 0, 0, 0, 0})},
        {"count of 1000", record(1000, QByteArray())},
        {"count of 0xFFFFFFFF", record(0xFFFFFFFFu, QByteArray())},
        {"fewer pairs than counted", record(2, str(QStringLiteral("a")) + str(QStringLiteral("b")))},
        {"key length past the end", record(1, u32(3) + bytes({'a', 0}))},
        {"value length missing", record(1, str(QStringLiteral("key")))},
        {"value length cut short", record(1, str(QStringLiteral("key")) + bytes({1, 0}))},
        {"value units past the end", record(1, str(QStringLiteral("key")) + u32(2) + bytes({'v', 0}))},
        // Twice this length wraps to 0 in 32 bits.
        {"length that wraps when doubled", record(1, u32(0x80000000u) + str(QStringLiteral("v")))},
        {"largest length", record(1, u32(0xFFFFFFFFu))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ChromiumCustomData::decode(c.data));
    }
}

TEST(ChromiumCustomData, DecodesWhatTheFormatLeavesOpen)
{
    // 999 pairs is still a record.
    QByteArray many;
    // The keys "0" to "998" are all different, so the size of the map equals the number of pairs
    // read.
    for (int i = 0; i < 999; ++i)
        many += str(QString::number(i)) + str(QString());
    const auto big = ChromiumCustomData::decode(record(999, many));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size(), 999);

    // The payload size is not checked, trailing bytes are ignored, the last padding may be missing.
    QByteArray loose = u32(12345) + u32(1) + str(QStringLiteral("k")) + str(QStringLiteral("v"), false);
    EXPECT_EQ(ChromiumCustomData::decode(loose), (QMap<QString, QString>{{QStringLiteral("k"), QStringLiteral("v")}}));
    loose = record(1, str(QStringLiteral("k")) + str(QStringLiteral("v"))) + bytes({9, 9, 9});
    EXPECT_EQ(ChromiumCustomData::decode(loose), (QMap<QString, QString>{{QStringLiteral("k"), QStringLiteral("v")}}));

    // A later pair with the same key wins.
    const QByteArray twice = record(2, str(QStringLiteral("k")) + str(QStringLiteral("first")) + str(QStringLiteral("k"))
                                           + str(QStringLiteral("second")));
    EXPECT_EQ(ChromiumCustomData::decode(twice),
              (QMap<QString, QString>{{QStringLiteral("k"), QStringLiteral("second")}}));
}

TEST(ChromiumCustomData, ReplacesIllFormedUtf16AndKeepsPairs)
{
    // In turn: a lone high surrogate, a lone low one, a valid pair, and a high one cut off by the
    // end. Each lone unit becomes one U+FFFD and the pair survives. The array has no terminator,
    // hence the explicit length of 7.
    const char16_t units[] = {u'a', 0xD800, u'b', 0xDC00, 0xD83D, 0xDE00, 0xD83D};
    const QString raw(reinterpret_cast<const QChar*>(units), 7);
    const auto decoded = ChromiumCustomData::decode(record(1, str(QStringLiteral("k")) + str(raw)));
    ASSERT_TRUE(decoded);
    const QString expected = QStringLiteral("a\uFFFDb\uFFFD") + QString::fromUcs4(U"\U0001F600") + QChar(0xFFFD);
    EXPECT_EQ(decoded->value(QStringLiteral("k")), expected);
}
