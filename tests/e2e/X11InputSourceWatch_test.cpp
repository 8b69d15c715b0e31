// xsession-rig: --no-a11y
// Changes of the keyboard's input source on a real X server, made as a desktop makes them: setxkbmap for the
// layouts and the model, and a locked layout group for the switch between layouts; the name of the section key as
// each layout types it, and what a key types with the modifiers in force.
#include "keyboard/X11InputSourceWatch.h"
#include "keyboard/X11KeyboardLayout.h"
#include "session/X11Display.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>

#include <functional>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

using namespace mendra;

namespace {

bool run(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool lockGroup(unsigned int group)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const bool sent = XkbLockGroup(display, XkbUseCoreKbd, group);
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}

} // namespace

TEST(X11InputSourceWatch, TellsOfEveryLayoutGroupAndModelChange)
{
    X11InputSourceWatch watch;
    ASSERT_TRUE(watch.isWatching()) << qPrintable(watch.problem());
    int changes = 0;
    QObject::connect(&watch, &X11InputSourceWatch::changed, [&changes] { ++changes; });

    const auto setxkbmap = [](QStringList arguments) {
        return [arguments] { return run(QStringLiteral("setxkbmap"), arguments); };
    };
    // The section key (left of 1) is named by what the active layout types there, whatever the family says.
    struct Step {
        const char* name;
        std::function<bool()> act;
        KeyboardFamily family;
        const char* sectionName;
    };
    const Step steps[] = {
        {"two layouts", setxkbmap({"-layout", "us,de"}), KeyboardFamily::iso, "`"},
        {"the second layout locked", [] { return lockGroup(1); }, KeyboardFamily::iso, "^"},
        {"the first layout locked again", [] { return lockGroup(0); }, KeyboardFamily::iso, "`"},
        {"a Swiss layout", setxkbmap({"-layout", "ch"}), KeyboardFamily::iso, "\u00A7"},
        {"a French layout", setxkbmap({"-layout", "fr"}), KeyboardFamily::iso, "\u00B2"},
        {"a UK layout", setxkbmap({"-layout", "gb"}), KeyboardFamily::iso, "`"},
        {"an ANSI model", setxkbmap({"-model", "pc104", "-layout", "us"}), KeyboardFamily::ansi, "`"},
        {"a JIS model", setxkbmap({"-model", "jp106", "-layout", "jp"}), KeyboardFamily::jis, "`"},
        {"the rig's keyboard again", setxkbmap({"-model", "pc105", "-layout", "us"}), KeyboardFamily::iso, "`"},
    };
    const std::unique_ptr<X11Display> display = X11Display::open();
    ASSERT_TRUE(display);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = changes;
        ASSERT_TRUE(step.act());
        EXPECT_TRUE(QTest::qWaitFor([&] { return changes > before; }, 10000));
        EXPECT_EQ(X11KeyboardLayout::currentFamily(), step.family);
        EXPECT_EQ(X11KeyboardLayout::layout(*display), KeyboardLayout(step.family, QString::fromUtf8(step.sectionName)));
    }
}

// What a key types now, as the setup's key probe asks it: by the active layout, with Shift and Num Lock as they
// stand, Control making no difference; keys that type nothing give nothing.
TEST(X11KeyboardLayout, AKeyTypesWhatTheActiveLayoutAndTheModifiersMakeIt)
{
    const std::unique_ptr<X11Display> display = X11Display::open();
    ASSERT_TRUE(display);
    ASSERT_TRUE(run(QStringLiteral("setxkbmap"), {"-model", "pc105", "-layout", "us,de"}));
    const XKeyCode a{38}, y{29}, keypad1{87}, f9{75};
    const auto typed = [&](XKeyCode key) { return X11KeyboardLayout::typedText(*display, key); };
    const auto latch = [&](unsigned int mask, bool on) {
        XkbLockModifiers(display->get(), XkbUseCoreKbd, mask, on ? mask : 0);
        XSync(display->get(), False);
    };

    EXPECT_EQ(typed(a), QStringLiteral("a"));
    EXPECT_EQ(typed(y), QStringLiteral("y"));
    EXPECT_EQ(typed(f9), std::nullopt);
    ASSERT_TRUE(lockGroup(1));
    EXPECT_EQ(typed(y), QStringLiteral("z")) << "the German layout";
    ASSERT_TRUE(lockGroup(0));

    latch(LockMask, true);
    EXPECT_EQ(typed(a), QStringLiteral("A"));
    latch(LockMask, false);
    latch(ControlMask, true);
    EXPECT_EQ(typed(a), QStringLiteral("a")) << "a letter with Control is still a letter";
    latch(ControlMask, false);

    latch(Mod2Mask, false);
    EXPECT_EQ(typed(keypad1), std::nullopt) << "Num Lock off: it moves the caret";
    latch(Mod2Mask, true);
    EXPECT_EQ(typed(keypad1), QStringLiteral("1"));
    latch(Mod2Mask, false);
    ASSERT_TRUE(run(QStringLiteral("setxkbmap"), {"-model", "pc105", "-layout", "us"}));
}
