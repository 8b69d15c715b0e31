/*
 * Checks which session environments let the program use X11, and which keyboard family a model
 * name stands for. The session values are passed in as arguments, so the tests neither read nor
 * change the real environment.
 */
#include "X11KeyboardLayout.h"
#include "X11Session.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

TEST(X11Session, OnlyAnX11SessionWithADisplayIsUsable)
{
    struct Case {
        const char* display;
        const char* wayland;
        const char* type;
        bool usable;
        const char* reasonHas;
    };
    // Either sign of Wayland outweighs a display that is set: ":0" with "wayland-0" is refused,
    // and so is ":0" with the type "wayland" or "Wayland".
    const Case cases[] = {
        {":0", "", "x11", true, ""},
        {":0", "", "", true, ""},
        {":0", "wayland-0", "", false, "Wayland"},
        {":0", "", "wayland", false, "Wayland"},
        {":0", "", "Wayland", false, "Wayland"},
        {"", "", "x11", false, "No X display"},
        {"", "wayland-0", "wayland", false, "Wayland"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display) + "|" + c.wayland + "|" + c.type);
        const X11Session::Readiness readiness = X11Session::fromEnvironment(c.display, c.wayland, c.type);
        EXPECT_EQ(readiness.usable, c.usable);
        EXPECT_TRUE(readiness.reason.contains(QString::fromUtf8(c.reasonHas)));
        // A reason is given exactly when the session is refused; a usable one must leave it empty.
        EXPECT_EQ(readiness.reason.isEmpty(), c.usable);
    }
}

TEST(X11KeyboardLayout, TheFamilyFollowsTheKeyboardModel)
{
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("pc105")), KeyboardFamily::iso);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("pc102")), KeyboardFamily::iso);
    // An option after the plus sign leaves the family as it is, so this equals plain "pc105".
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("pc105+inet")), KeyboardFamily::iso);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("applealu_iso")), KeyboardFamily::iso);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("jp106")), KeyboardFamily::jis);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("applealu_jis")), KeyboardFamily::jis);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QStringLiteral("pc104")), KeyboardFamily::ansi);
    EXPECT_EQ(X11KeyboardLayout::familyOfModel(QString()), KeyboardFamily::ansi);
}

} // namespace
