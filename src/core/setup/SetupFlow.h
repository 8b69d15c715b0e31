#pragma once
#include "setup/PermissionGap.h"
#include "setup/SetupEffect.h"
#include "setup/SetupFacts.h"
#include "setup/SetupStep.h"
#include "triggers/ModifierGestureDetector.h"
#include "triggers/Trigger.h"
#include "triggers/TriggerRecorder.h"

#include <QLatin1StringView>
#include <QList>

#include <vector>
#include <QString>

#include <optional>

namespace mendra {

class PreferenceStore;

// The help card the permission step shows while access is still missing.
enum class FixKind {
    checkSwitch, // the switch may not really be on
    staleGrant,  // the switch likely belongs to another copy or build of the program
};

// The first-run setup as a state machine: move into an applications folder, grant access, choose and test the
// trigger, try a fix, finish. It never touches the system: the caller passes measured facts, the user's events and
// the time (seconds on one steady clock; only differences count), and carries out the effects it returns, in order.
// What persists is the furthest step reached, which only moves forward.
class SetupFlow {
public:
    static constexpr QLatin1StringView stepKey{"MendraSetupStep"};
    // Untrusted this long on the permission step, the help card shows.
    static constexpr double fixAfter = 20;
    // The keycap shows pressed this long after a working press.
    static constexpr double pressedFor = 0.6;
    // The shortcut step moves on this long after a working press, so the lit keycap is seen.
    static constexpr double advanceAfterPress = 0.6;
    // The try-it step celebrates this long before it moves on.
    static constexpr double celebrateFor = 2.5;

    // Starts at the first step whose facts are not met, letting `resume` skip the shortcut and try-it steps.
    SetupFlow(const SetupFacts& facts, std::optional<SetupStep> resume, double now, bool staleGrantLikely,
              KeyboardKind keyboard);

    // The step saved under stepKey; nothing when absent or not a step.
    static std::optional<SetupStep> savedStep(const PreferenceStore& defaults);
    // Saves the current step unless it is move, or the saved step is the same or later.
    void save(PreferenceStore& defaults) const;

    // The access was likely given to another build: not trusted now, and a build other than this one was trusted.
    static bool staleGrantLikelyFor(const std::optional<QString>& lastTrustedBuild, const QString& thisBuild,
                                    bool trusted);
    // The access was likely asked for from another copy. Paths compare as `normalised` makes them.
    using PathNormaliser = QString (*)(const QString&);
    static bool grantForOtherCopyLikely(const std::optional<QString>& promptedPath, const QString& thisPath,
                                        bool trusted, PathNormaliser normalised);

    // Events.
    SetupEffects update(const SetupFacts& facts, double now);
    SetupEffects recheck(const SetupFacts& facts, double now);
    SetupEffects becameActive(const SetupFacts& facts, double now);
    SetupEffects primary(double now);
    SetupEffects restart() const;
    void keyFired(double now);
    SetupEffects recorded(const ModifierGesture& gesture, const TriggerSpec& current, double now);
    SetupEffects recordedKey(quint16 code, EventFlags flags, bool isRepeat, const std::optional<QString>& character,
                             const TriggerSpec& current, double now);
    SetupEffects recordedCapsLock();
    // A key setup would take, which another program of the desktop holds.
    SetupEffects recordedHeldKey();
    void keyboardChanged(KeyboardKind kind);
    SetupEffects resetTrigger();
    SetupEffects tryFixed(double now);
    SetupEffects skipTry();

    // Queries.
    // Whether the key probe should swallow this key-down: true exactly when recording would take it as a
    // candidate or a confirmation.
    bool claims(quint16 code, EventFlags flags, bool isRepeat, const std::optional<QString>& character,
                const TriggerSpec& current) const;
    // On the shortcut step, no key has worked yet.
    bool recording() const { return current_ == SetupStep::shortcut && !keyWorked_; }
    KeyboardKind keyboard() const { return recorder_.kind; }
    bool keyIsDown(double now) const;
    std::optional<FixKind> fixKind(double now) const;
    bool showsFix(double now) const { return fixKind(now).has_value(); }

    SetupStep current() const { return current_; }
    SetupStep reached() const { return reached_; }
    const SetupFacts& facts() const { return facts_; }
    double permissionClock() const { return permissionClock_; }
    bool staleGrantLikely() const { return staleGrantLikely_; }
    const std::vector<PermissionGap>& missing() const { return missing_; }
    bool gapsShown() const { return gapsShown_; }
    std::optional<double> lastPress() const { return lastPress_; }
    bool keyWorked() const { return keyWorked_; }
    const TriggerRecorder& recorder() const { return recorder_; }
    const std::optional<QString>& recorderMessage() const { return recorderMessage_; }
    bool f18Detected() const { return f18Detected_; }
    bool sectionPressed() const { return sectionPressed_; }
    bool celebrating() const { return celebrating_; }
    std::optional<double> celebratedAt() const { return celebratedAt_; }
    bool isComplete() const { return isComplete_; }

    bool operator==(const SetupFlow&) const = default;

private:
    static SetupStep firstUnsatisfied(const SetupFacts& facts, std::optional<SetupStep> resume, SetupStep from);
    std::vector<PermissionGap> shownGaps(const SetupFacts& facts) const;
    void moveTo(SetupStep step);
    SetupEffects take(const RecorderResult& result, double now);

    SetupStep current_;
    SetupFacts facts_;
    double permissionClock_;
    bool staleGrantLikely_;
    std::vector<PermissionGap> missing_;
    bool gapsShown_ = false;
    bool openedSettings_ = false;
    std::optional<double> lastPress_;
    bool keyWorked_ = false;
    TriggerRecorder recorder_;
    std::optional<QString> recorderMessage_;
    bool f18Detected_ = false;
    bool sectionPressed_ = false;
    bool celebrating_ = false;
    std::optional<double> celebratedAt_;
    bool isComplete_ = false;
    SetupStep reached_;
};

} // namespace mendra
