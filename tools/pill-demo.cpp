// Shows the real pill on the current display and drives it from standard input, one command per line:
//   working | done N | pass N | hidden | error TEXT | cancelled | quit
// After each command it answers "ok <window id> <shown 0/1> <x> <y>". The end-to-end tests drive it; run by hand:
//   pill-demo   (then type: working, done 3, hidden)
#include "capture/CaretLocator.h"
#include "desktop/DesktopReduceMotionSetting.h"
#include "drawing/FontRegistry.h"
#include "pill/PillController.h"
#include "pill/PillPanel.h"
#include "session/X11Compositing.h"
#include "views/UiEnvironment.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QSocketNotifier>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>
#include <unistd.h>

// A QML module linked in as a static plugin has to be imported by name like this, or the engine
// cannot find its types at run time. The macro belongs outside any namespace.
Q_IMPORT_QML_PLUGIN(Mendra_UiPlugin)

using namespace mendra;

namespace {

// Splits at the first space only, so "error no network" gives the word "error" and the text "no
// network". A missing or unreadable number counts as 0, so a bare "done" shows the state for zero.
// An unknown word gives nullopt.
std::optional<PillState> parse(const QString& line)
{
    const QString word = line.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.section(QLatin1Char(' '), 1);
    if (word == QLatin1String("working"))
        return PillState::working();
    if (word == QLatin1String("done"))
        return PillState::done(rest.toLongLong());
    if (word == QLatin1String("pass"))
        return PillState::passDone(rest.toLongLong());
    if (word == QLatin1String("hidden"))
        return PillState::hidden();
    if (word == QLatin1String("error"))
        return PillState::error(rest);
    if (word == QLatin1String("cancelled"))
        return PillState::cancelled();
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    UiEnvironment::useSoftwareRenderer();
    QGuiApplication app(argc, argv);
    // The pill may be the only window, and closing it must not end the program; "quit" or the end
    // of input does that.
    app.setQuitOnLastWindowClosed(false);

    StderrLogSink sink;
    FontRegistry fonts(sink);
    QQmlEngine engine;
    UiEnvironment::prepare(engine, QStringLiteral(MENDRA_RESOURCES_DIR), fonts, sink);

    NoCaretLocator caret;
    DesktopReduceMotionSetting motion;
    // Stays null until the controller first calls the factory below. The controller receives the
    // ownership, and this pointer only lets the reply look at the panel.
    PillPanel* panel = nullptr;
    PillController pill(caret, motion, [&](PillModel& model) {
        auto made = std::make_unique<PillPanel>(engine, model, PillPanel::Options{{}, {}, &x11CompositorRunning});
        panel = made.get();
        return made;
    });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[1024];
        // Null means the end of input, so the demo also stops when the program driving it closes
        // the pipe.
        if (!std::fgets(buffer, sizeof buffer, stdin)) {
            app.quit();
            return;
        }
        const QString line = QString::fromUtf8(buffer).trimmed();
        if (line == QLatin1String("quit")) {
            app.quit();
            return;
        }
        // An empty or unknown line leaves the pill as it is but still gets the "ok" line below, so
        // a driver can read one reply per command whatever it sent.
        if (const auto state = parse(line))
            pill.show(*state);
        else if (!line.isEmpty())
            std::fprintf(stderr, "pill-demo: unknown command '%s'\n", qPrintable(line));
        // Before there is a panel the reply is "ok 0x0 0 0 0".
        std::printf("ok 0x%llx %d %d %d\n", panel ? static_cast<unsigned long long>(panel->winId()) : 0ULL,
                    panel && panel->isVisible() ? 1 : 0, panel ? panel->x() : 0, panel ? panel->y() : 0);
        // Without the flush the reply could stay in the buffer while the driver waits for it.
        std::fflush(stdout);
    });
    return app.exec();
}
