#pragma once
#include "capture/LiveFocus.h"
#include "fix/Clipboard.h"
#include "fix/FixClient.h"
#include "fix/InputEnvironment.h"
#include "fix/SelectionReader.h"
#include "install/LoginItemService.h"
#include "probe/ProbeReport.h"
#include "shell/EscapeMonitor.h"
#include "shell/KeepMinePanel.h"
#include "shell/PillPresenter.h"
#include "shell/ShellWindows.h"
#include "shell/SoundPlayer.h"
#include "shell/StatusItem.h"
#include "support/Logger.h"
#include "support/PreferenceStore.h"
#include "support/Sleeper.h"
#include "triggers/AccessibilityTrust.h"
#include "triggers/HotkeyProbe.h"
#include "triggers/PollScheduler.h"
#include "triggers/ShortcutRegistry.h"
#include "triggers/TriggerMonitor.h"
#include "words/FixStats.h"
#include "words/MilestoneNotifier.h"

#include <QRect>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace mendra {

// The fixing service as start-up connects to it: the client, and its device-key storage problem.
struct FixService {
    std::shared_ptr<FixClient> client;
    std::function<std::optional<QString>()> keyStorageProblem;
};

// Every system facility the application delegate uses, each behind its protocol. The composition root fills it
// with the desktop's implementations; tests fill it with fakes. Everything must outlive the delegate.
struct AppServices {
    PreferenceStore* defaults = nullptr;
    // The usage record over `defaults`, in the calendar of the launch; Home shows the same one.
    FixStats* stats = nullptr;
    LogSink* log = nullptr;
    Sleeper* sleeper = nullptr;
    PollScheduler* scheduler = nullptr;
    AccessibilityTrust* trust = nullptr;
    HotkeyProbe* hotkeyProbe = nullptr; // none: the fix shortcut is not checked
    ShortcutRegistry* shortcuts = nullptr;
    EscapeMonitor* escape = nullptr;
    ShellWindows* windows = nullptr;
    StatusItem* statusItem = nullptr;
    LoginItemService* loginItem = nullptr;
    KeepMinePanel* keepMine = nullptr;
    MilestoneNotifier* notifier = nullptr;
    SoundPlayer* sound = nullptr;
    // The pill panel; the delegate shows through it and sets its anchor for practice runs.
    PillPresenter* pill = nullptr;
    std::function<void(std::function<std::optional<QRect>()>)> setPillAnchor;

    // The live desktop the live pipeline reads and writes.
    InputEnvironment* env = nullptr;
    SelectionReader* reader = nullptr;
    Clipboard* clipboard = nullptr;
    // The focused box of the application in front, for the status menu's "Add Selected Word"; none: no box is read.
    LiveFocus* focus = nullptr;

    // The tap monitor, given the action that fires a fix.
    std::function<std::unique_ptr<TriggerMonitor>(std::function<void()> onFire)> makeTapMonitor;
    std::function<KeyboardFamily()> keyboardFamily;
    // Apple's or a PC's: which names the keys go by in what the user reads. None: a PC keyboard.
    std::function<KeyboardKind()> keyboardKind;
    // The application's Info.plist, or nothing when it has none.
    std::function<std::optional<QVariantMap>()> bundleInfo;
    // Called only with a valid base URL.
    std::function<FixService(const QUrl& base)> connectService;
    std::function<void()> registerFonts;
    // Registers an action run whenever the application becomes active or the keyboard's input source changes.
    std::function<void(std::function<void()>)> observeDesktop;
    std::function<void()> quit;

    // The diagnostics probe of the application with process `pid` (the live probe of the desktop).
    std::function<QCoro::Task<ProbeReport>(qint32 pid)> runProbe;
    // Where probe reports are saved; nothing when the system names no place.
    std::function<std::optional<QString>()> probeFolder;

    QStringList arguments; // without the program name
};

} // namespace mendra
