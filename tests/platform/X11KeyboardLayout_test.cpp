/*
 * Checks what is read from the name of a keyboard model, its family and whether it is an Apple
 * keyboard, and the text that a keysym stands for. The functions are static and take plain values,
 * so no X server is needed.
 */
#include "keyboard/X11KeyboardLayout.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

TEST(X11KeyboardLayout, TheFamilyFollowsTheKeyboardModel)
{
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("pc105")), KeyboardFamily::iso);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("pc102")), KeyboardFamily::iso);
    // What follows the plus sign does not change the family: "pc105+inet" counts as "pc105".
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("pc105+inet")), KeyboardFamily::iso);
    // The ending decides here: the same "applealu" is ISO with "_iso" and JIS with "_jis".
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("applealu_iso")), KeyboardFamily::iso);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("jp106")), KeyboardFamily::jis);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("applealu_jis")), KeyboardFamily::jis);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("pc104")), KeyboardFamily::ansi);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QString()), KeyboardFamily::ansi);
}

// A key is named by the text it types: a character, a dead key's accent; a key that types none has no such name.
TEST(X11KeyboardLayout, AKeysymIsNamedByTheTextItTypes)
{
    // Unicode keysyms are 0x1000000 plus the code point, so 0x1000451 is U+0451. Legacy ones such
    // as 0x6a3 follow no such sum, yet must give the same letter.
    const struct {
        unsigned long keysym;
        std::optional<QString> text;
    } cases[] = {
        {0x60, QStringLiteral("`")},              // grave
        {0xa7, QStringLiteral("\u00A7")},         // section
        {0xb2, QStringLiteral("\u00B2")},         // twosuperior
        {0xfe52, QStringLiteral("^")},            // dead_circumflex
        {0xfe51, QStringLiteral("\u00B4")},       // dead_acute
        {0x6a3, QStringLiteral("\u0451")},        // Cyrillic_io, a legacy keysym
        {0x1000451, QStringLiteral("\u0451")},    // the same letter as a Unicode keysym
        {0xff2a, std::nullopt},                   // Zenkaku_Hankaku
        {0, std::nullopt},                        // NoSymbol
    };
    for (const auto& c : cases)
        EXPECT_EQ(X11KeyboardLayout::keysymText(c.keysym), c.text) << std::hex << c.keysym;
}

TEST(X11KeyboardLayout, AppleModelsAreAppleKeyboards)
{
    // The names share no single prefix, and "Apple" with a capital counts as well as
    // "applealu_ansi".
    for (const char* model : {"macintosh", "macintosh_old", "macbook79", "applealu_ansi", "applealu_iso+inet",
                              "Apple", "ibook", "powerbook"})
        EXPECT_EQ(X11KeyboardLayout::kindOfModel(QLatin1String(model)), KeyboardKind::apple) << model;
    for (const char* model : {"pc105", "pc104", "jp106", "thinkpad", "", "logitech_base"})
        EXPECT_EQ(X11KeyboardLayout::kindOfModel(QLatin1String(model)), KeyboardKind::other) << model;
}

} // namespace
