/*
 * Builds the setup window and decides which of the program's windows answers each request of the
 * shell. The constructor gives the setup wiring a set of callbacks into this object; the wiring
 * calls makeSetupWindow through one of them, and the window it then holds is what the other
 * methods ask about. Home and Settings are plain pointers set from outside after construction, and
 * until then a request to show one is just logged. Where several windows could answer, setup is
 * asked first.
 */
#include "shell/AppWindows.h"

#include "practice/PracticeAdapters.h"

#include "install/LaunchAtLogin.h"
#include "install/LaunchAtLoginToggle.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace mendra {

namespace {

// A paint of the window, or this long without one, before work that blocks the event loop.
constexpr int paintWaitMs = 500;

} // namespace

AppWindows::AppWindows(Services services)
    : services_(std::move(services)),
      log_(*services_.log, LogCategory::app),
      wiring_([this] {
          // services_ is declared before wiring_, so it is already filled when this runs. Keep
          // that order in the class: the plain pointers are copied out here, while the lambdas
          // read services_ through `this` at each call.
          SetupWiring::Services s;
          s.defaults = services_.defaults;
          s.copy = services_.copy;
          s.keyProbe = services_.keyProbe;
          s.installer = services_.installer;
          s.requestAccess = [this] { services_.access->request(); };
          s.trusted = [this] { return services_.trust->isTrusted(); };
          s.keyboard = [this] { return services_.keyboard().kind; };
          s.preferredLanguages = services_.preferredLanguages;
          s.currentDesktop = services_.currentDesktop;
          s.menuBarIconHidden = [this] { return menuBarIconHidden(); };
          s.programsToRestart = [this] { return services_.programs ? services_.programs->names() : QStringList(); };
          s.showHome = [this] { showHome(); };
          s.makeWindow = [this](SetupModel& model, std::function<void()> closed) {
              return makeSetupWindow(model, std::move(closed));
          };
          s.afterPaint = [this](std::function<void()> work) { afterPaint(std::move(work)); };
          s.after = [](double seconds, std::function<void()> work) {
              // Seconds become whole milliseconds, so 0.25 gives 250. The application object is
              // the context, which drops the work if the application is gone before the time is
              // up.
              QTimer::singleShot(std::chrono::milliseconds(qRound64(seconds * 1000)), Qt::PreciseTimer,
                                 QCoreApplication::instance(), std::move(work));
          };
          return s;
      }())
{
}

AppWindows::~AppWindows() = default;

std::unique_ptr<ShellWindow> AppWindows::makeSetupWindow(SetupModel& model, std::function<void()> closed)
{
    // Has no owner until setParent below, because the window that is to own it needs it as an
    // input first. From then on the window deletes it.
    auto* login = new LaunchAtLoginToggle(*services_.loginItem, *services_.defaults,
                                          Logger(*services_.log, LogCategory::install), LaunchAtLogin::toggleLabel());
    SetupWindow::Inputs inputs;
    inputs.login = login;
    inputs.quit = services_.quit;
    inputs.motion = services_.motion;
    auto window = std::make_unique<SetupWindow>(*services_.engine, model, inputs, services_.activator);
    login->setParent(window.get());
    if (const QString errors = window->loadErrors(); !errors.isEmpty())
        log_.error(QStringLiteral("setup: the window did not load: ") + errors);
    window->onHidden = std::move(closed);
    window->onForward = [this] { log_.info(QStringLiteral("window: setup shown")); };
    // Each step setup reaches, each thing the key recorder says (its fixed sentences), and the trigger key
    // working, once.
    const auto logStep = [this, &model, shown = std::make_shared<QString>(), worked = std::make_shared<bool>(),
                          said = std::make_shared<std::optional<QString>>()] {
        // Compares with the last message seen, not the last one logged. When the recorder's
        // message goes away, the memory is cleared as well, so the same sentence is logged again
        // if it comes back.
        if (model.flow().recorderMessage() != *said && model.flow().recorderMessage())
            log_.log(QStringLiteral("setup: recorder says: ") + *model.flow().recorderMessage());
        *said = model.flow().recorderMessage();
        if (model.flow().keyWorked() && !*worked)
            log_.log(QStringLiteral("setup: key confirmed"));
        *worked = model.flow().keyWorked();
        // The step check comes last because it returns early; the recorder and key checks above
        // must also run on changes that leave the step as it was.
        if (model.step() == *shown)
            return;
        *shown = model.step();
        log_.log(QStringLiteral("setup: step ") + *shown);
    };
    // Logs the state the window opens in, which no signal announces. The connection below gets a
    // copy of the lambda, and the shared pointers let both copies remember the same values, so the
    // first step is not logged twice.
    logStep();
    QObject::connect(&model, &SetupModel::flowChanged, window.get(), logStep);
    return window;
}

SetupWindow* AppWindows::setupWindow() const
{
    // The cast holds because the wiring gets its windows from makeSetupWindow, which builds
    // nothing but a SetupWindow. A null window stays null.
    return static_cast<SetupWindow*>(wiring_.window());
}

// Runs the work once, at whichever comes first: a swapped frame of the setup window or the end of
// the wait. Without an exposed window there is no frame to wait for, so the work starts after the
// full 500 ms.
void AppWindows::afterPaint(std::function<void()> work)
{
    auto once = std::make_shared<std::function<void()>>(std::move(work));
    const auto run = [once] {
        if (!*once)
            return;
        // Emptied before the call, so the other path finds nothing to do, even if the work itself
        // lets the event loop turn.
        const std::function<void()> work = std::exchange(*once, {});
        work();
    };
    if (SetupWindow* window = setupWindow(); window && window->isExposed()) {
        // Out of the paint's own call: the work may block for a while.
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [run] { QTimer::singleShot(0, run); },
            Qt::SingleShotConnection);
        // Asks for a new frame, since a window with nothing to redraw might swap none and leave
        // the work to the timer.
        window->update();
    }
    QTimer::singleShot(paintWaitMs, QCoreApplication::instance(), run);
}

void AppWindows::showHome()
{
    if (home)
        home->show();
    else
        requested(QStringLiteral("home"));
}

void AppWindows::showSettings()
{
    if (settings)
        settings->show();
    else
        requested(QStringLiteral("settings"));
}

bool AppWindows::frontFirstVisible()
{
    if (ShellWindow* setup = wiring_.window(); setup && setup->isVisible()) {
        setup->bringForward();
        return true;
    }
    // The short circuit brings at most one window forward: Settings is asked only when Home is
    // absent or not visible.
    return (home && home->frontIfVisible()) || (settings && settings->frontIfVisible());
}

std::optional<ShellWindows::PracticeBox> AppWindows::practiceTarget()
{
    const ShellWindow* window = wiring_.window();
    if (const SetupModel* model = wiring_.model(); model && window && services_.system)
        if (auto box = PracticeAdapters::forSetup(*model, window->isVisible(), window->isActive(), *services_.system,
                                                  services_.bundleID))
            return box;
    if (practiceBox)
        if (auto box = practiceBox())
            return box;
    return home ? home->practiceTarget() : std::nullopt;
}

void AppWindows::tryFixed()
{
    // A visible setup window takes the success and the hook is not told. This asks for visibility
    // alone, as setup may have lost the focus while the fix ran.
    if (const ShellWindow* window = wiring_.window(); window && window->isVisible()) {
        wiring_.tryFixed();
        return;
    }
    if (practiceFixed)
        practiceFixed();
}

std::optional<bool> AppWindows::menuBarIconHidden()
{
    const std::optional<bool> hidden = services_.status->iconHidden();
    if (loggedIconHidden_ != hidden) {
        loggedIconHidden_ = hidden;
        log_.log(QStringLiteral("menu bar icon hidden %1")
                     .arg(hidden ? logBool(*hidden) : QStringLiteral("unknown")));
    }
    return hidden;
}

void AppWindows::requested(const QString& window)
{
    log_.info(QStringLiteral("window: %1 asked for; no window is built yet").arg(window));
}

} // namespace mendra
