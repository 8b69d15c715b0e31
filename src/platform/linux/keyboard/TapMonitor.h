#pragma once
#include "keyboard/KeyTap.h"
#include "keyboard/X11KeyWatch.h"

#include "fix/Settings.h"
#include "support/Logger.h"
#include "support/PreferenceStore.h"
#include "triggers/ModifierTriggerMatcher.h"
#include "triggers/TapDispatcher.h"
#include "triggers/TapInstallCache.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace mendra {

class SyntheticKeyLedger;
class X11Connection;

// Watches the keyboard of the whole desktop for the chosen trigger and fires a fix when it happens. Listening
// uses XInput raw events on a private connection; only a press trigger grabs its key (KeyTap). Nothing is
// installed while the program is not trusted or the trigger is off. Key events the program posted itself, as
// its ledger tells, change what is held but are never taken for the user's keys. When the key tap had to
// re-establish its grabs and that did not take, the trigger is installed afresh, and tried again every 2 s
// until it takes or another trigger is applied.
class TapMonitor {
public:
    // The ledger, shared with the program's key strokers, may be absent and must outlive the monitor.
    TapMonitor(std::function<void()> onFire, PreferenceStore& defaults, Logger log,
               SyntheticKeyLedger* ledger = nullptr);
    ~TapMonitor();
    TapMonitor(const TapMonitor&) = delete;
    TapMonitor& operator=(const TapMonitor&) = delete;

    // Installs what the trigger needs, unless the same is installed already. False when the install is not
    // complete, so the trust poller tries again soon.
    bool apply(TapTrigger trigger, bool trusted, KeyboardFamily layout);
    // Where a reinstall after a failed re-enable reads the trust and the keyboard's family; without them it
    // takes those of the last apply.
    void setReadings(std::function<bool()> trusted, std::function<KeyboardFamily()> layout)
    {
        trusted_ = std::move(trusted);
        layout_ = std::move(layout);
    }
    // Removes everything.
    void stop();

    // A sentence for the user when a key trigger could not be installed.
    const std::optional<QString>& keyTriggerProblem() const { return keyTriggerProblem_; }
    // Why this session cannot have key triggers at all (a Wayland session, no X display), found while waiting
    // for trust.
    const std::optional<QString>& sessionProblem() const { return sessionProblem_; }

    // What the detectors are fed, for recording traces. Times are the events' own, in seconds.
    struct Observed {
        enum class Type { flags, keyDown, keyUp, mouseDown };
        Type type = Type::flags;
        double t = 0;
        quint16 code = 0;
        EventFlags flags = 0;
        bool isRepeat = false;
        bool fromGate = false; // a press trigger's gate, rather than the raw listener
    };
    void setObserver(std::function<void(const Observed&)> observer) { observer_ = std::move(observer); }

    const TapInstallCache& cache() const { return cache_; }
    const std::optional<TriggerSpec>& installedSpec() const { return installedSpec_; }
    bool hasMatcher() const { return matcher_.has_value(); }
    bool isListening() const { return watch_.isListening(); }
    const KeyTap& keyTap() const { return keyTap_; }

private:
    bool listen();
    // The trust and the keyboard's family now.
    std::pair<bool, KeyboardFamily> readings() const;
    void tapReenabled(bool reenabled);
    void reinstall();
    void feed(const Observed& event);
    void receiveKeyTrigger(const Observed& event);
    void scheduleTick(double delay);
    void tick();
    void noteSessionProblem();

    std::function<void()> onFire_;
    PreferenceStore& defaults_;
    Logger log_;
    QObject context_; // scheduled ticks die with the monitor
    TapDispatcher dispatcher_;
    KeyTap keyTap_;
    X11KeyWatch watch_;
    TapInstallCache cache_;
    std::optional<QString> keyTriggerProblem_;
    std::optional<QString> sessionProblem_;
    std::optional<ModifierTriggerMatcher> matcher_;
    std::optional<TriggerSpec> installedSpec_;
    std::optional<TriggerSpec> appliedSpec_; // the key trigger of the last apply, installed or not
    bool lastTrusted_ = false;
    KeyboardFamily lastLayout_ = KeyboardFamily::ansi;
    std::function<bool()> trusted_;
    std::function<KeyboardFamily()> layout_;
    // A reinstall after a failed re-enable did not take either and waits for its next try.
    bool reinstallPending_ = false;
    std::function<void(const Observed&)> observer_;
};

} // namespace mendra
