/*
 * Checks the table of function key names and how the text for a key is chosen. A function key's
 * name comes first, then the typed text if it is usable, then the stored name, and last "key" with
 * the number of the code. Typed text that holds a control or format character is passed over, and
 * isControlScalar is tested for those two categories by itself.
 */
#include "triggers/KeyNames.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace mendra;

TEST(KeyNames, FunctionKeysAreF1ToF20)
{
    const auto& keys = KeyNames::functionKeys();
    EXPECT_EQ(keys.size(), 20);
    QSet<QString> names;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        names.insert(it.value());
    // Twenty entries that contain twenty different names leave no room for a missing or repeated
    // one.
    for (int n = 1; n <= 20; ++n)
        EXPECT_TRUE(names.contains(QStringLiteral("F%1").arg(n))) << n;

    // The codes do not follow the order of the names, so a few pairs are pinned; the loop above
    // would not notice two swapped names.
    const std::pair<quint16, const char*> spots[] = {
        {122, "F1"}, {120, "F2"}, {99, "F3"}, {111, "F12"}, {105, "F13"},
        {107, "F14"}, {113, "F15"}, {64, "F17"}, {79, "F18"}, {90, "F20"},
    };
    for (const auto& [code, name] : spots)
        EXPECT_EQ(keys.value(code), QString::fromUtf8(name)) << code;
}

TEST(KeyNames, DisplayPrefersFunctionNameThenTypedTextThenStoredName)
{
    const std::optional<QString> none;
    const auto s = [](const char16_t* text) { return std::optional<QString>(QString::fromUtf16(text)); };
    // Trimming comes before the check for control characters: " a\n" loses its line end and is
    // used, while the tab inside "a\tb" stays and rules out the whole text. An empty stored name
    // counts as none.
    const struct {
        const char* name;
        quint16 code;
        std::optional<QString> translated;
        std::optional<QString> stored;
        QString expected;
    } cases[] = {
        {"function key wins over everything", 79, s(u"x"), s(u"Stored"), QStringLiteral("F18")},
        {"function key alone", 122, none, none, QStringLiteral("F1")},
        {"typed letter trimmed", 0, s(u" a\n"), none, QStringLiteral("a")},
        {"typed text keeps its case", 12, s(u"Q"), s(u"q"), QStringLiteral("Q")},
        {"unicode spaces trimmed", 0, s(u"\u00A0\u00E9\u2003"), none, QStringLiteral("\u00E9")},
        {"non-BMP character", 0, s(u"\U0001F600"), none, QStringLiteral("\U0001F600")},
        {"control characters fall to stored", 0, s(u"\u0001\u0010"), s(u"Esc"), QStringLiteral("Esc")},
        {"format character falls to stored", 0, s(u"a\u200B"), s(u"Stored"), QStringLiteral("Stored")},
        {"inner tab is a control character", 0, s(u"a\tb"), none, QStringLiteral("key 0")},
        {"white space only falls to stored", 0, s(u"  \n"), s(u"Stored"), QStringLiteral("Stored")},
        {"empty stored name", 0, none, s(u""), QStringLiteral("key 0")},
        {"empty typed and stored", 36, s(u""), s(u""), QStringLiteral("key 36")},
        {"nothing given", 10, none, none, QStringLiteral("key 10")},
        {"largest code", 65535, none, none, QStringLiteral("key 65535")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyNames::display(c.code, c.translated, c.stored), c.expected);
    }
}

TEST(KeyNames, ControlScalarsAreControlAndFormatCategories)
{
    for (const char32_t c : {U'\0', U'\t', U'\x7F', U'\x85', U'\u200B', U'\u200D', U'\uFEFF', U'\U000E0001'})
        EXPECT_TRUE(KeyNames::isControlScalar(c)) << static_cast<unsigned>(c);
    // U+00A0 is a space and U+F710 is for private use, so neither belongs to the control or format
    // category.
    for (const char32_t c : {U' ', U'a', U'\u00A7', U'\u00A0', U'\U0001F600', U'\uF710'})
        EXPECT_FALSE(KeyNames::isControlScalar(c)) << static_cast<unsigned>(c);
}
