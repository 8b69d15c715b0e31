#pragma once
#include <QJsonArray>
#include <QProcess>
#include <QRect>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Programs started in the X session of scripts/xsession-rig and driven the way a user would: xdotool for
// windows and keys, and an accessibility client of its own (tests/e2e/fixtures/atspi_dump.py) to read back.
namespace mendra::rig {

// True when this process runs inside the rig (and, for `accessibility`, with the accessibility bus up).
bool inSession();
bool accessibilityUp();

// A file of tests/e2e/fixtures.
QString fixture(const QString& name);

// Runs the event loop, looking every 25 ms, until `done` holds or `timeoutMs` passes; true when it held.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000);

// Runs xdotool with `args`; its standard output, trimmed, or nothing when it failed.
std::optional<QString> xdotool(const QStringList& args, int timeoutMs = 15000);
// Presses keys as xdotool names them ("Home", "shift+Right"), each `repeat` times.
bool pressKeys(const QStringList& keys, int repeat = 1);

// Every node with text of process `pid`, as the independent client sees it.
QJsonArray accessibleTexts(qint64 pid);

class App {
public:
    // Starts `program` with `args` (QT_QPA_PLATFORM=xcb; `environment` entries added) and waits for its first
    // visible window. Nothing when it does not come up in time.
    static std::unique_ptr<App> start(const QString& program, const QStringList& args,
                                      const QStringList& environment = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    qint64 pid() const { return process_.processId(); }
    const QString& window() const { return window_; }
    // Brings the window to the front and waits until the window manager made it the active one.
    bool activate();
    // The window's geometry on screen without the window manager's frame, in pixels.
    std::optional<QRect> geometry();
    // Stops and continues the process (SIGSTOP, SIGCONT): an application that no longer answers.
    void freeze();
    void thaw();

private:
    App() = default;
    QProcess process_;
    QString window_;
};

} // namespace mendra::rig
