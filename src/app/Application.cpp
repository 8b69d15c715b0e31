/*
 * Builds the whole program inside one function and runs it until the event loop ends. It first
 * turns away sessions it cannot work in, then lets a launch that finds an earlier instance hand
 * over its request and leave. After that it creates the desktop, clipboard, pill and key storage
 * objects as locals and lends them to AppDelegate as pointers and callbacks in AppServices. Locals
 * are destroyed in reverse order, so the delegate goes before everything it was lent, and a new
 * object must be declared above its users.
 */
#include "Application.h"

#include "AppDelegate.h"
#include "FontRegistry.h"
#include "PendingWindows.h"
#include "PillController.h"
#include "PillPanel.h"
#include "SilentKeepMinePanel.h"
#include "SingleInstance.h"
#include "TrayStatusItem.h"
#include "UiEnvironment.h"

#include "AccessTrust.h"
#include "AccessibilityBus.h"
#include "AtspiCaretLocator.h"
#include "AtspiConnection.h"
#include "AtspiFocus.h"
#include "CanberraSoundPlayer.h"
#include "DBusMilestoneNotifier.h"
#include "DesktopReduceMotionSetting.h"
#include "FrontApplication.h"
#include "GeneralPasteboardWriter.h"
#include "GeneralPasteboardStore.h"
#include "JournaldLogSink.h"
#include "KeyProbeTap.h"
#include "LinuxSelectionReading.h"
#include "LiveAccessibilityTrust.h"
#include "SecretServiceKeychainBackend.h"
#include "SystemEnvironment.h"
#include "SystemFocus.h"
#include "X11Clipboard.h"
#include "X11Compositing.h"
#include "X11Display.h"
#include "X11EscapeMonitor.h"
#include "X11HotkeyProbe.h"
#include "X11KeyboardLayout.h"
#include "X11ShortcutRegistry.h"
#include "X11TriggerMonitor.h"
#include "XTestKeyStroker.h"

#include "capture/PasteSnapshot.h"
#include "capture/SystemClipboard.h"
#include "fix/HTTPFixClient.h"
#include "fix/Keychain.h"
#include "shell/Brand.h"
#include "support/BundleInfo.h"
#include "support/JsonFilePreferenceStore.h"

#include <QApplication>
#include <QDir>
#include <QInputMethod>
#include <QQmlEngine>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace mendra {

namespace {

// Where the X clipboard cannot be opened: copies fail, and the pipeline says so.
class UnavailableClipboard final : public Clipboard {
public:
    bool copyPlain(const QString&) override { return false; }
};

// Where the X clipboard cannot be opened: nothing can be saved, so no copy is ever made to read a selection.
class UnavailablePasteboardStore final : public PasteboardStore {
public:
    qint64 changeCount() override { return 0; }
    PasteboardSnapshot snapshot() override { return {{}, false}; }
    bool restore(const PasteboardSnapshot&) override { return false; }
    bool write(const PastePayload&) override { return false; }
    std::optional<PastePayload> readPayload() override { return std::nullopt; }
};

// The sentence for a session the program cannot work in; nothing for an X11 session.
std::optional<QString> sessionRefusal()
{
    // Tested before DISPLAY, because a Wayland session commonly sets DISPLAY as well for its X11
    // compatibility server; with the DISPLAY test alone such a session would pass.
    if (isWaylandSession())
        return Brand::name
            + QStringLiteral(" needs an X11 session. This is a Wayland session, where no program may watch the "
                             "keyboard or type into other applications. Log in with an X11 (Xorg) session and start "
                             "it again.");
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return Brand::name + QStringLiteral(" needs an X11 session, and no X display is set (DISPLAY is empty).");
    return std::nullopt;
}

} // namespace

int Application::run()
{
    const std::unique_ptr<LogSink> sink = makeSystemLogSink();
    const Logger log(*sink, LogCategory::app);
    // Checked ahead of the QApplication, whose X11 platform plugin ends the process when no
    // display can be reached, so that the user gets a sentence and exit status 1 instead.
    if (const auto refusal = sessionRefusal()) {
        // Said on the terminal too, unless the log already goes there.
        if (!dynamic_cast<StderrLogSink*>(sink.get()))
            std::fprintf(stderr, "%s\n", qPrintable(*refusal));
        log.error(QStringLiteral("startup: refused: ") + *refusal);
        return 1;
    }

    UiEnvironment::useSoftwareRenderer();
    QApplication app(argc_, argv_);
    // Closing the last window must not end a program that goes on working from the tray; it ends
    // through services.quit below.
    app.setQuitOnLastWindowClosed(false);
    const QStringList arguments = app.arguments().mid(1);
    const LaunchArguments launch = LaunchArguments::parse(arguments);

    // One program per user: a later launch hands its request to the first and ends.
    std::unique_ptr<SingleInstance> instance;
    if (const auto path = SingleInstance::defaultSocketPath()) {
        instance = std::make_unique<SingleInstance>(*path);
        QString whyNot;
        const InstanceMessage request = launch.url ? InstanceMessage::openURL(*launch.url) : InstanceMessage::reopen();
        // Only the forwarded role ends this launch, before the desktop and clipboard connections
        // below are opened. A failed claim is logged and startup goes on, so an unusable socket
        // costs the hand-over between launches but not the program itself.
        switch (instance->claim(request, &whyNot)) {
        case SingleInstance::Role::forwarded:
            return 0;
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
    const auto sleeper = std::make_shared<RealSleeper>();
    QtPollScheduler scheduler;

    // The desktop: the X display, the accessibility bus and what is read through them.
    const std::unique_ptr<X11Display> display = X11Display::open();
    AccessibilityBus bus(display.get());
    AtspiConnection atspi(bus);
    AccessTrust access(display.get(), bus, atspi);
    LiveAccessibilityTrust trust(access);
    FrontApplication front(display.get());
    AtspiFocus focus(atspi, front);
    SystemEnvironment env(display.get(), front, focus);

    const std::unique_ptr<X11Clipboard> x11Clipboard = X11Clipboard::open();
    // Declared before clipboard, which is built on a reference to it, so that it is destroyed
    // later. It stays null when the X clipboard cannot be opened, while clipboard and
    // pasteboardStore are set in both branches and can be passed on without a check.
    std::unique_ptr<GeneralPasteboardWriter> pasteboard;
    std::unique_ptr<Clipboard> clipboard;
    std::shared_ptr<PasteboardStore> pasteboardStore;
    if (x11Clipboard) {
        pasteboard = std::make_unique<GeneralPasteboardWriter>(*x11Clipboard);
        clipboard = std::make_unique<SystemClipboard>(*pasteboard);
        pasteboardStore = std::make_shared<GeneralPasteboardStore>(*x11Clipboard);
    } else {
        log.error(QStringLiteral("clipboard: the X clipboard cannot be opened"));
        clipboard = std::make_unique<UnavailableClipboard>();
        pasteboardStore = std::make_shared<UnavailablePasteboardStore>();
    }

    // The text to fix: the selection, or the whole box, of the application in front.
    const std::unique_ptr<LiveSelectionReader> reader = LinuxSelectionReading::make(
        display.get(), front, bus, atspi, focus,
        {std::make_shared<SystemFocus>(atspi, focus, front), pasteboardStore,
         std::make_shared<XTestKeyStroker>(display.get(), nullptr), sleeper},
        PasteSnapshot::log(*sink));

    // The pill, next to the caret.
    QQmlEngine engine;
    FontRegistry fonts(*sink);
    // The lambda asks for the primary screen each time it is called instead of capturing it, since
    // screens can come and go while the program runs; with no screen the ratio is 1.
    AtspiCaretLocator caret(focus, [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->devicePixelRatio() : qreal(1);
    });
    DesktopReduceMotionSetting motion;
    PillController pill(caret, motion, [&engine](PillModel& model) {
        return std::make_unique<PillPanel>(engine, model, PillPanel::Options{{}, {}, &x11CompositorRunning});
    });

    CanberraSoundPlayer sound;
    DBusMilestoneNotifier notifier(Logger(*sink, LogCategory::install));
    SilentKeepMinePanel keepMine;
    X11ShortcutRegistry shortcuts([] { return std::optional<HotkeyCombo>(); }, log);
    // The shortcut is looked up at each call, so the probe is given the current one even after it
    // has changed.
    X11HotkeyProbe hotkeyProbe([&shortcuts] { return shortcuts.shortcut(ShortcutRegistry::Name::fixSelection); },
                               Logger(*sink, LogCategory::install));
    X11EscapeMonitor escape(log);
    TrayStatusItem status(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G));
    // The folder above the one holding the executable: with the program in /opt/app/bin, the path
    // /opt/app/bin/.. is cleaned to /opt/app. cleanPath works on the text alone and follows no
    // symbolic links.
    const QString appPath = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    PendingWindows windows(appPath, QDir::homePath(), launch.noMoveCheck, trust, &KeyProbeTap::canCreateActiveTap,
                           log);

    // The fixing service: the device key in the Secret Service, requests over HTTPS.
    SecretServiceKeychainBackend keychain(&log);
    // Empty until connectService runs. It lives here and not inside that callback because the
    // client made there is given a reference to the store and is handed out when the callback
    // returns.
    std::unique_ptr<KeychainKeyStore> keys;

    AppServices services;
    services.defaults = &defaults;
    services.log = sink.get();
    services.sleeper = sleeper.get();
    services.scheduler = &scheduler;
    services.trust = &trust;
    services.hotkeyProbe = &hotkeyProbe;
    services.shortcuts = &shortcuts;
    services.escape = &escape;
    services.windows = &windows;
    services.statusItem = &status;
    services.keepMine = &keepMine;
    services.notifier = &notifier;
    services.sound = &sound;
    services.pill = &pill;
    services.setPillAnchor = [&pill](std::function<std::optional<QRect>()> anchor) { pill.anchor = std::move(anchor); };
    services.env = &env;
    services.reader = reader.get();
    services.clipboard = clipboard.get();
    services.makeTapMonitor = [&defaults, &log](std::function<void()> onFire) -> std::unique_ptr<TriggerMonitor> {
        return std::make_unique<X11TriggerMonitor>(std::move(onFire), defaults, log);
    };
    services.keyboardFamily = [&display] {
        return display ? X11KeyboardLayout::family(*display) : KeyboardFamily::ansi;
    };
    services.bundleInfo = [] {
        const auto info = BundleInfo::read(BundleInfo::defaultPath());
        return info ? std::optional<QVariantMap>(info.value()) : std::nullopt;
    };
    services.connectService = [&keys, &keychain](const QUrl& base) {
        keys = std::make_unique<KeychainKeyStore>(KeychainKeyStore::deviceKeyService,
                                                  KeychainKeyStore::deviceKeyAccount, keychain);
        auto client = std::make_shared<HTTPFixClient>(base, *keys, std::chrono::milliseconds(8000));
        HTTPFixClient* raw = client.get();
        // The second member uses a plain pointer to the client, so it may be called only while the
        // shared client beside it is still held.
        return FixService{client, [raw] { return raw->keyStorageProblem(); }};
    };
    services.registerFonts = [&engine, &fonts, &sink] {
        UiEnvironment::prepare(engine, FontRegistry::resourceBundle(), fonts, *sink);
    };
    // Runs the action when the application becomes active and when the input locale changes;
    // becoming inactive is ignored. With app as the context object, Qt drops both connections once
    // app is destroyed.
    services.observeDesktop = [&app](std::function<void()> action) {
        QObject::connect(&app, &QGuiApplication::applicationStateChanged, &app, [action](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                action();
        });
        if (QInputMethod* input = QGuiApplication::inputMethod())
            QObject::connect(input, &QInputMethod::localeChanged, &app, action);
    };
    services.quit = [] { QCoreApplication::quit(); };
    services.arguments = arguments;

    AppDelegate delegate(std::move(services));
    // Set only now because the handler needs the delegate. A failed claim gets the handler too,
    // since instance is then still non-null; it is skipped only when there was no socket path.
    if (instance) {
        instance->onMessage = [&delegate](const InstanceMessage& message) {
            if (message.kind == InstanceMessage::Kind::reopen)
                delegate.applicationShouldHandleReopen();
            else
                delegate.handleURL(message.url);
        };
    }
    // Deferred to the event loop, because QCoreApplication::quit() has no effect before exec() is
    // running; a decision to quit during launching would otherwise be lost.
    QTimer::singleShot(0, &delegate, [&delegate] { delegate.applicationDidFinishLaunching(); });
    return app.exec();
}

} // namespace mendra
