// xsession-rig: --no-a11y
// Changes of the keyboard's input source on a real X server, made as a desktop makes them: setxkbmap for the
// layouts and the model, and a locked layout group for the switch between layouts.
#include "X11Display.h"
#include "X11InputSourceWatch.h"
#include "X11KeyboardLayout.h"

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

    struct Step {
        const char* name;
        std::function<bool()> act;
        KeyboardFamily family;
    };
    const Step steps[] = {
        {"two layouts", [] { return run(QStringLiteral("setxkbmap"), {"-layout", "us,de"}); }, KeyboardFamily::iso},
        {"the second layout locked", [] { return lockGroup(1); }, KeyboardFamily::iso},
        {"the first layout locked again", [] { return lockGroup(0); }, KeyboardFamily::iso},
        {"an ANSI model", [] { return run(QStringLiteral("setxkbmap"), {"-model", "pc104"}); }, KeyboardFamily::ansi},
        {"a JIS model", [] { return run(QStringLiteral("setxkbmap"), {"-model", "jp106", "-layout", "jp"}); },
         KeyboardFamily::jis},
        {"the rig's keyboard again", [] { return run(QStringLiteral("setxkbmap"), {"-model", "pc105", "-layout", "us"}); },
         KeyboardFamily::iso},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = changes;
        ASSERT_TRUE(step.act());
        EXPECT_TRUE(QTest::qWaitFor([&] { return changes > before; }, 10000));
        EXPECT_EQ(X11KeyboardLayout::currentFamily(), step.family);
    }
}
