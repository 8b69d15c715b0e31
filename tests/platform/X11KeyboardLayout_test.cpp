#include "X11KeyboardLayout.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

TEST(X11KeyboardLayout, TheFamilyFollowsTheKeyboardModel)
{
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("pc105")), KeyboardFamily::iso);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("pc102")), KeyboardFamily::iso);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("pc105+inet")), KeyboardFamily::iso);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("applealu_iso")), KeyboardFamily::iso);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("jp106")), KeyboardFamily::jis);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("applealu_jis")), KeyboardFamily::jis);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("pc104")), KeyboardFamily::ansi);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QString()), KeyboardFamily::ansi);
}

TEST(X11KeyboardLayout, AppleModelsAreAppleKeyboards)
{
    for (const char* model : {"macintosh", "macintosh_old", "macbook79", "applealu_ansi", "applealu_iso+inet",
                              "Apple", "ibook", "powerbook"})
        EXPECT_EQ(X11KeyboardLayout::kindOfModel(QLatin1String(model)), KeyboardKind::apple) << model;
    for (const char* model : {"pc105", "pc104", "jp106", "thinkpad", "", "logitech_base"})
        EXPECT_EQ(X11KeyboardLayout::kindOfModel(QLatin1String(model)), KeyboardKind::other) << model;
}

} // namespace
