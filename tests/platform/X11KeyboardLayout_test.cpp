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

} // namespace
