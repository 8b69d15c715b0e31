/*
 * Composes the whole program on the stack of one function and runs its event loop. It first
 * settles whether to run at all, by the kind of session and by whether another instance takes the
 * request, then builds the desktop adapters, the windows and the fixing service, and hands them to
 * the delegate as pointers and callbacks. Those pointers carry no ownership: locals are destroyed
 * in reverse order, so each object must be declared after what it refers to. Start-up itself is
 * queued and begins once the event loop turns.
 */
#include "shell/Application.h"

#include "drawing/BrandMark.h"
#include "drawing/FontRegistry.h"
#include "home/HomeController.h"
#include "keepmine/KeepHUDController.h"
#include "keepmine/KeepHUDPanel.h"
#include "pill/PillController.h"
#include "pill/PillPanel.h"
#include "practice/PracticeWindow.h"
#include "settings/SettingsController.h"
#include "shell/AppDelegate.h"
#include "shell/AppWindows.h"
#include "shell/SingleInstance.h"
#include "tray/TrayStatusItem.h"
#include "views/UiEnvironment.h"
#include "views/ViewContext.h"
#include "windows/ScreenAreas.h"

#include "accessibility/AccessTrust.h"
#include "accessibility/AtspiCaretLocator.h"
#include "accessibility/AtspiLiveFocus.h"
#include "accessibility/LinuxUnreadablePrograms.h"
#include "accessibility/LiveAccessibilityTrust.h"
#include "accessibility/SystemPermissionAPI.h"
#include "capture/BoxProbeLive.h"
#include "capture/LiveDesktop.h"
#include "desktop/CanberraSoundPlayer.h"
#include "desktop/DBusMilestoneNotifier.h"
#include "desktop/DesktopReduceMotionSetting.h"
#include "desktop/JournaldLogSink.h"
#include "desktop/SystemTrayPresence.h"
#include "install/LinuxInstallMover.h"
#include "install/SystemInstallPlaces.h"
#include "install/XdgAutostartService.h"
#include "keyboard/KeyProbeTap.h"
#include "keyboard/X11EscapeMonitor.h"
#include "keyboard/X11HotkeyProbe.h"
#include "keyboard/X11InputSourceWatch.h"
#include "keyboard/X11KeyCodes.h"
#include "keyboard/X11KeyProbe.h"
#include "keyboard/X11KeyboardLayout.h"
#include "keyboard/X11ShortcutRegistry.h"
#include "keyboard/X11TriggerMonitor.h"
#include "secrets/SecretServiceKeychainBackend.h"
#include "session/QuitSignals.h"
#include "session/X11Compositing.h"
#include "session/X11WindowActivator.h"

#include "capture/PasteSnapshot.h"
#include "capture/SystemClipboard.h"
#include "fix/HTTPFixClient.h"
#include "fix/Keychain.h"
#include "install/AppLayout.h"
#include "install/BuildIdentity.h"
#include "probe/ProbeFile.h"
#include "shell/Brand.h"
#include "support/BundleInfo.h"
#include "support/JsonFilePreferenceStore.h"
#include "words/FixStats.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QInputMethod>
#include <QLocale>
#include <QQmlEngine>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace mendra {

namespace {

// The sentence for a session the program cannot work in; nothing for an X11 session.
std::optional<QString> sessionRefusal()
{
    // Asked before DISPLAY, because a Wayland session usually sets DISPLAY too, for XWayland, and
    // would pass the second test.
    if (isWaylandSession())
        return Brand::name
            + QStringLiteral(" needs an X11 session. This is a Wayland session, where no program may watch the "
                             "keyboard or type into other applications. Log in with an X11 (Xorg) session and start "
                             "it again.");
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return Brand::name + QStringLiteral(" needs an X11 session, and no X display is set (DISPLAY is empty).");
    return std::nullopt;
}

// This program's identifier, from its Info.plist.
std::optional<QString> ownBundleID()
{
    const auto info = BundleInfo::read(BundleInfo::defaultPath());
    if (info && info->contains(QStringLiteral("CFBundleIdentifier")))
        return info->value(QStringLiteral("CFBundleIdentifier")).toString();
    return std::nullopt;
}

} // namespace

int Application::run()
{
    const std::unique_ptr<LogSink> sink = makeSystemLogSink();
    const Logger log(*sink, LogCategory::app);
    // Must come before QApplication is built: without a display to connect to, Qt ends the process
    // itself, and neither the sentence nor the exit code 1 would be ours.
    if (const auto refusal = sessionRefusal()) {
        // Said on the terminal too, unless the log already goes there.
        if (!dynamic_cast<StderrLogSink*>(sink.get()))
            std::fprintf(stderr, "%s\n", qPrintable(*refusal));
        log.error(QStringLiteral("startup: refused: ") + *refusal);
        return 1;
    }

    UiEnvironment::useSoftwareRenderer();
    QApplication app(argc_, argv_);
    // The program lives on in the status icon with no window open; by default Qt would quit when
    // the last window, such as setup or Settings, is closed.
    app.setQuitOnLastWindowClosed(false);
    // Ended by the system (log-out, kill), it ends the way Quit ends it.
    QuitSignals quitSignals([] { QCoreApplication::quit(); });
    const QStringList arguments = app.arguments().mid(1);
    const LaunchArguments launch = LaunchArguments::parse(arguments);

    // One program per user: a later launch hands its request to the first and ends.
    std::unique_ptr<SingleInstance> instance;
    if (const auto path = SingleInstance::defaultSocketPath()) {
        instance = std::make_unique<SingleInstance>(*path);
        QString whyNot;
        // A launch without a URL asks the first instance to reopen, so starting the program again
        // brings a response instead of a second copy.
        const InstanceMessage request = launch.url ? InstanceMessage::openURL(*launch.url) : InstanceMessage::reopen();
        switch (instance->claim(request, &whyNot)) {
        // Leaves before the preference store, the clipboard and the desktop connections are
        // opened, so a forwarded launch touches none of them.
        case SingleInstance::Role::forwarded:
            return 0;
        // Start-up goes on without the guarantee of a single instance: a program that may run
        // twice is preferred to one that does not start.
        case SingleInstance::Role::failed:
            log.error(QStringLiteral("instance: cannot serve %1: %2").arg(*path, whyNot));
            break;
        case SingleInstance::Role::first:
            break;
        }
    } else {
        log.error(QStringLiteral("instance: no private runtime folder; a second launch will run beside this one"));
    }

    JsonFilePreferenceStore defaults(JsonFilePreferenceStore::defaultPath(), log);
    QtPollScheduler scheduler;

    // The desktop: the X display, the accessibility bus and what is read through them, the clipboard, and the
    // live selection reader that reads the text to fix.
    LiveDesktop desktop(*sink);
    if (!desktop.clipboardOpen())
        log.error(QStringLiteral("clipboard: the X clipboard cannot be opened"));
    // A reference to the pointer, which may be null when there is no display connection. The
    // lambdas below test it at each call and fall back to a default keyboard.
    const std::unique_ptr<X11Display>& display = desktop.display;
    AtspiFocus& focus = desktop.focus;
    AccessTrust access(display.get(), desktop.bus, desktop.connection);
    LiveAccessibilityTrust trust(access);

    // The pill, next to the caret.
    QQmlEngine engine;
    FontRegistry fonts(*sink);
    // The scale is read from the primary screen at each call, so a changed screen setup is
    // followed; with no screen it counts as 1.
    AtspiCaretLocator caret(focus, [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->devicePixelRatio() : qreal(1);
    });
    DesktopReduceMotionSetting motion;
    // The factory keeps a reference to the engine, which is why the engine is declared above the
    // pill and the \"Keep mine\" card: the panels must be gone before it is.
    PillController pill(caret, motion, [&engine](PillModel& model) {
        return std::make_unique<PillPanel>(engine, model, PillPanel::Options{{}, {}, &x11CompositorRunning});
    });

    CanberraSoundPlayer sound;
    DBusMilestoneNotifier notifier(Logger(*sink, LogCategory::install));
    // The "Keep mine" card, at the top right of the screen under the pointer.
    KeepHUDController keepMine(*desktop.sleeper, motion,
                               [&engine](KeepHUDModel& model) {
                                   return std::make_unique<KeepHUDPanel>(
                                       engine, model, KeepHUDPanel::Options{{}, true, &x11CompositorRunning});
                               },
                               {&screenAreas, [] { return QCursor::pos(); }});
    X11ShortcutRegistry shortcuts(defaults, log);
    X11HotkeyProbe hotkeyProbe([&shortcuts] { return shortcuts.shortcut(ShortcutRegistry::Name::fixSelection); },
                               Logger(*sink, LogCategory::install));
    X11EscapeMonitor escape(log);
    SystemTrayPresence tray(display.get());
    TrayStatusItem status(BrandMark::menuBarImage(FontRegistry::resourceBundle(), Logger(*sink, LogCategory::brand)),
                          motion, [&tray] { return tray.available(); });
    // The box the status menu's "Add Selected Word" reads.
    AtspiLiveFocus liveFocus(desktop.connection, desktop.focus, desktop.front);
    // The program sits one folder below the application's own, so a program in /opt/app/bin gives
    // /opt/app. cleanPath takes the \"..\" out of the text, leaving a plain path for the login
    // item, the installer and the build identity to share.
    const QString appPath = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    // The login item starts this copy's program; the shell makes sure of it only from an applications folder.
    XdgAutostartService loginItem(AppLayout::programIn(appPath));
    // One reading of the places serves both the running copy and the installer, so the two judge
    // the application's location by the same folders.
    const InstallPlaces places = SystemInstallPlaces::current();
    RunningCopy copy(appPath, places, launch.noMoveCheck, trust, &KeyProbeTap::canCreateActiveTap,
                     [appPath] { return BuildIdentity::read(appPath); }, loginItem, defaults, log);

    // First-run setup: the installer, the accessibility switch, the key probe of its shortcut step.
    LinuxInstallMover installer({appPath, places}, defaults, Logger(*sink, LogCategory::install));
    SystemPermissionAPI permissions(desktop.bus);
    const qint64 ownPid = QCoreApplication::applicationPid();
    AccessRequester accessRequester(
        permissions, defaults, appPath,
        [&desktop, ownPid] {
            // No known front application counts as not being ours. Otherwise the process id
            // decides, so any window of this program will do.
            const auto front = desktop.front.current();
            return front && front->pid == ownPid;
        },
        AccessRequester::eventLoopAfter());
    // The keyboard as the views name its keys: measured on every use, so a new layout shows at once.
    const auto keyboard = [&display] {
        return display ? ViewContext::Keyboard{X11KeyboardLayout::layout(*display), X11KeyboardLayout::kind(*display)}
                       : ViewContext::Keyboard{};
    };
    // Breaks a circle: the key probe needs the setup window, and the windows need the key probe.
    // The probe's lambda captures this variable by reference, so it answers null until the windows
    // exist and finds them after the assignment below.
    AppWindows* shown = nullptr;
    X11KeyProbe keyProbe([&shown]() -> QWindow* { return shown ? shown->setupWindow() : nullptr; },
                         [&display] { return display ? X11KeyboardLayout::family(*display) : KeyboardFamily::ansi; },
                         log);
    X11WindowActivator activator(display.get());
    LinuxUnreadablePrograms programs(display.get(), desktop.focus, ownPid);

    AppWindows::Services windowServices;
    windowServices.engine = &engine;
    windowServices.defaults = &defaults;
    windowServices.copy = &copy;
    windowServices.keyProbe = &keyProbe;
    windowServices.installer = &installer;
    windowServices.access = &accessRequester;
    windowServices.trust = &trust;
    windowServices.status = &status;
    windowServices.loginItem = &loginItem;
    windowServices.shortcuts = &shortcuts;
    windowServices.activator = &activator;
    windowServices.programs = &programs;
    windowServices.motion = &motion;
    windowServices.system = &desktop.environment;
    windowServices.bundleID = ownBundleID();
    windowServices.keyboard = keyboard;
    windowServices.preferredLanguages = QLocale::system().uiLanguages();
    windowServices.currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    windowServices.quit = [] { QCoreApplication::quit(); };
    windowServices.log = sink.get();
    AppWindows windows(std::move(windowServices));
    // From here the key probe can find the setup window. The object must stay where it is, as both
    // this pointer and the services refer to its address.
    shown = &windows;
    SettingsForm::Services settingsServices;
    settingsServices.defaults = &defaults;
    settingsServices.shortcuts = &shortcuts;
    settingsServices.loginItem = &loginItem;
    settingsServices.notifier = &notifier;
    settingsServices.log = sink.get();
    SettingsController settings(
        engine, {settingsServices, keyboard,
                 [](quint32 scanCode, KeyboardFamily family) -> std::optional<quint16> {
                     // X key codes fit in one byte, and the cast below would cut a larger number
                     // down to some other key: 0x126 would pass as 0x26. Such codes therefore give
                     // no key at all.
                     if (scanCode > 0xFF)
                         return std::nullopt;
                     const auto code = X11KeyCodes::virtualKeyCode(XKeyCode(quint8(scanCode)), family);
                     return code ? std::optional<quint16>(code->value) : std::nullopt;
                 },
                 &activator});
    // Settings and Home are attached after the windows object is built, and must be before the
    // event loop runs; a request that finds the pointer null is logged and shows nothing.
    windows.settings = &settings;

    // Home: its week image goes on the clipboard as the user's own copy.
    std::optional<SystemClipboard> imageClipboard;
    // Built in place only when there is a pasteboard to wrap. Otherwise it stays empty and Home
    // receives a null clipboard.
    if (desktop.pasteboard)
        imageClipboard.emplace(*desktop.pasteboard);
    // One usage record, in the time zone of the launch, for the fix hooks and for Home.
    FixStats stats(defaults, FixStats::isoCalendar());
    HomeController::Services homeServices;
    homeServices.stats = &stats;
    homeServices.engine = &engine;
    homeServices.defaults = &defaults;
    homeServices.shortcuts = &shortcuts;
    homeServices.clipboard = imageClipboard ? &*imageClipboard : nullptr;
    homeServices.motion = &motion;
    homeServices.keyboard = keyboard;
    homeServices.system = &desktop.environment;
    homeServices.bundleID = ownBundleID();
    homeServices.activator = &activator;
    HomeController home(std::move(homeServices), log);
    windows.home = &home;

    // The fixing service: the device key in the Secret Service, requests over HTTPS.
    SecretServiceKeychainBackend keychain(&log);
    // Declared out here so that the store outlives the call of connectService that fills it, and
    // the delegate as well, which keeps the client using it.
    std::unique_ptr<KeychainKeyStore> keys;

    AppServices services;
    services.defaults = &defaults;
    services.stats = &stats;
    services.log = sink.get();
    services.sleeper = desktop.sleeper.get();
    services.scheduler = &scheduler;
    services.trust = &trust;
    services.hotkeyProbe = &hotkeyProbe;
    services.shortcuts = &shortcuts;
    services.escape = &escape;
    services.windows = &windows;
    services.statusItem = &status;
    services.loginItem = &loginItem;
    services.keepMine = &keepMine;
    services.notifier = &notifier;
    services.sound = &sound;
    services.pill = &pill;
    // The delegate can set the pill's anchor without knowing the controller type; it sees the pill
    // itself only as a PillPresenter.
    services.setPillAnchor = [&pill](std::function<std::optional<QRect>()> anchor) { pill.anchor = std::move(anchor); };
    services.env = &desktop.environment;
    services.reader = desktop.reader.get();
    services.clipboard = desktop.clipboard.get();
    services.focus = &liveFocus;
    services.keyboardFamily = [&display] {
        return display ? X11KeyboardLayout::family(*display) : KeyboardFamily::ansi;
    };
    // The family function is copied into the capture, so it has to be assigned above this point. A
    // reference to `services` would not do, because the struct is moved into the delegate further
    // down. Trust is asked through a lambda, so the monitor gets the present answer, not the one
    // at launch.
    services.makeTapMonitor = [&defaults, &log, &desktop, &trust,
                               family = services.keyboardFamily](std::function<void()> onFire)
        -> std::unique_ptr<TriggerMonitor> {
        // Our own copy and paste strokes are no trigger.
        return std::make_unique<X11TriggerMonitor>(std::move(onFire), defaults, log, &desktop.keyLedger,
                                                   [&trust] { return trust.isTrusted(); }, family);
    };
    services.keyboardKind = [&display] {
        return display ? X11KeyboardLayout::kind(*display) : KeyboardKind::other;
    };
    // Reads the file anew at each call. A failed read becomes an empty optional, so callers need
    // not know the reader's own result type.
    services.bundleInfo = [] {
        const auto info = BundleInfo::read(BundleInfo::defaultPath());
        return info ? std::optional<QVariantMap>(info.value()) : std::nullopt;
    };
    // Expects to be called once: another call would replace the key store and destroy the one the
    // earlier client was given.
    services.connectService = [&keys, &keychain](const QUrl& base) {
        keys = std::make_unique<KeychainKeyStore>(KeychainKeyStore::deviceKeyService,
                                                  KeychainKeyStore::deviceKeyAccount, keychain);
        auto client = std::make_shared<HTTPFixClient>(base, *keys, HTTPFixClient::applicationTimeout);
        // The problem function holds a bare pointer and no share of the client, so it may be
        // called only while the client returned beside it is kept alive.
        HTTPFixClient* raw = client.get();
        return FixService{client, [raw] { return raw->keyStorageProblem(); }};
    };
    // Another layout, group or keyboard model: the section key may now be another key, with another name.
    X11InputSourceWatch inputSources;
    if (!inputSources.isWatching())
        log.error(QStringLiteral("trigger: keyboard changes go unnoticed: %1").arg(inputSources.problem()));
    // Just stores the work; the delegate calls it during start-up. It also prepares the engine's
    // view context, so QML that relies on fonts, preferences or key names must be loaded after it.
    services.registerFonts = [&engine, &fonts, &sink, &defaults, &inputSources, keyboard] {
        ViewContext& views = UiEnvironment::prepare(engine, FontRegistry::resourceBundle(), fonts, *sink);
        views.setPreferences(&defaults);
        views.setKeyboard(keyboard);
        // Tells the views to ask for the keyboard again. The `keyboard` function measures at each
        // use, so the signal needs to carry no layout.
        QObject::connect(&inputSources, &X11InputSourceWatch::changed, &views, &ViewContext::tellKeyboardChanged);
    };
    services.observeDesktop = [&app, &inputSources](std::function<void()> action) {
        // The signal comes for every change of state, including the loss of focus, so the action
        // is let through only on becoming active.
        QObject::connect(&app, &QGuiApplication::applicationStateChanged, &app, [action](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                action();
        });
        // Each connection holds its own copy of the action, so the caller's function need not
        // outlive this call. One switch of layout may reach the action by more than one of these
        // routes, so it has to bear being repeated.
        QObject::connect(&inputSources, &X11InputSourceWatch::changed, &app, action);
        // An input method's own switch, where one runs.
        if (QInputMethod* input = QGuiApplication::inputMethod())
            QObject::connect(input, &QInputMethod::localeChanged, &app, action);
    };
    services.quit = [] { QCoreApplication::quit(); };
    services.arguments = arguments;
    // bundleInfo is copied for the same reason as the family function above, and is read again for
    // each probe. The process id is passed on as it came; the delegate has already chosen the
    // application.
    services.runProbe = [&desktop, &sink, bundleInfo = services.bundleInfo](qint32 pid) {
        return BoxProbe::runLive(desktop, pid, PasteSnapshot::log(*sink), bundleInfo());
    };
    services.probeFolder = &ProbeFile::defaultDirectory;

    // Declared after everything its services point to, so it is destroyed before them. An object
    // added to the services later belongs above this line.
    AppDelegate delegate(std::move(services));
    if (instance) {
        // Requests of later launches arrive here once the event loop runs. Any kind other than
        // reopen is taken to carry a URL, so a new kind of message needs a branch of its own.
        instance->onMessage = [&delegate](const InstanceMessage& message) {
            if (message.kind == InstanceMessage::Kind::reopen)
                delegate.applicationShouldHandleReopen();
            else
                delegate.handleURL(message.url);
        };
    }
    // Queued so that start-up runs inside the event loop, where coroutines and timers can make
    // progress. It stands ahead of the end-to-end timers below, which count on start-up having
    // been done.
    QTimer::singleShot(0, &delegate, [&delegate] { delegate.applicationDidFinishLaunching(); });

    // End-to-end builds show the setup's practice editor on its own on request, once start-up has registered the
    // fonts, so tests can run practice fixes through the real trigger.
    std::unique_ptr<PracticeWindow> practice;
    if (MendraBuild::isE2E && arguments.contains(PracticeWindow::flag)) {
        // Capturing everything by reference is sound because exec below keeps this function's
        // locals alive while the timer fires. The window's pointer is declared outside the block
        // for the same reason.
        QTimer::singleShot(0, &delegate, [&] {
            practice = std::make_unique<PracticeWindow>(engine, desktop.environment, ownBundleID(), log);
            if (const QString errors = practice->loadErrors(); !errors.isEmpty())
                log.error(QStringLiteral("practice window: ") + errors);
            // From now on a trigger that finds no box in setup is offered this window's box before
            // Home's, and the second hook reports the success back while setup is not visible.
            windows.practiceBox = [&practice] { return practice->practiceTarget(); };
            windows.practiceFixed = [&practice] { practice->tryFixed(); };
            practice->show();
            practice->requestActivate();
        });
    }
    // End-to-end builds show Home at start on request, so tests can use it without a status icon to open it from.
    if (MendraBuild::isE2E && arguments.contains(HomeController::e2eFlag))
        QTimer::singleShot(0, &delegate, [&windows] { windows.showHome(); });
    // Returns the exit code given to quit, which is 0 for the Quit callbacks and the quit signals.
    // The locals above are torn down after the loop has ended.
    return app.exec();
}

} // namespace mendra
