/*
 * Decides which setup step shows and what the shell has to do next. Measured facts arrive through
 * update, recheck and becameActive, button presses and keys through the other events, and an event
 * returns at most one effect. current_ can fall back to permission when access is lost, while
 * reached_ keeps the furthest step, so that a new grant leads back there. Timed moves happen only
 * inside update, so the caller has to call it again once a delay has passed. Recorded keys count
 * only on the shortcut step, until one has worked.
 */
#include "setup/SetupFlow.h"

#include "support/PreferenceStore.h"

namespace mendra {

namespace {

constexpr quint16 f18Code = 79;

bool laterThan(SetupStep a, SetupStep b)
{
    return SetupSteps::order(a) > SetupSteps::order(b);
}

// A refused key is not taken, so the probe lets it through to other programs.
bool takesKey(const RecorderResult& result)
{
    return result.kind() == RecorderResult::Kind::candidate || result.kind() == RecorderResult::Kind::confirmed;
}

} // namespace

// With access missing and a resume of tryIt, current_ becomes permission and reached_ tryIt, so
// the later grant skips the shortcut step.
SetupFlow::SetupFlow(const SetupFacts& facts, std::optional<SetupStep> resume, double now, bool staleGrantLikely,
                     KeyboardKind keyboard)
    : current_(firstUnsatisfied(facts, resume, SetupStep::move)),
      facts_(facts),
      permissionClock_(now),
      staleGrantLikely_(staleGrantLikely),
      recorder_(keyboard),
      reached_(SetupSteps::later(current_, resume.value_or(SetupStep::move)))
{
    if (current_ == SetupStep::permission) {
        // Someone who has been past this step has seen the gaps before.
        gapsShown_ = laterThan(reached_, SetupStep::permission);
        missing_ = shownGaps(facts_);
    }
}

// Walks the steps in order, beginning at `from`. Move and permission depend on the facts alone, so
// no resume can skip them; shortcut and tryIt are passed over when they come before the resumed
// step. With everything granted, a resume of tryIt gives tryIt, and a resume of done gives done.
SetupStep SetupFlow::firstUnsatisfied(const SetupFacts& facts, std::optional<SetupStep> resume, SetupStep from)
{
    const int resumed = resume ? SetupSteps::order(*resume) : 0;
    for (const SetupStep step : allSetupSteps) {
        if (SetupSteps::order(step) < SetupSteps::order(from))
            continue;
        switch (step) {
        case SetupStep::move:
            if (!facts.installed)
                return step;
            break;
        case SetupStep::permission:
            if (!facts.granted())
                return step;
            break;
        case SetupStep::shortcut:
        case SetupStep::tryIt:
            if (SetupSteps::order(step) >= resumed)
                return step;
            break;
        case SetupStep::done:
            return step;
        }
    }
    return SetupStep::done;
}

// Missing accessibility is held back until gapsShown_ is set, so a first visit does not open with
// a complaint. A keyAccess gap is listed at once.
std::vector<PermissionGap> SetupFlow::shownGaps(const SetupFacts& facts) const
{
    std::vector<PermissionGap> gaps = facts.missing();
    if (!gapsShown_)
        std::erase(gaps, PermissionGap::accessibility);
    return gaps;
}

void SetupFlow::moveTo(SetupStep step)
{
    current_ = step;
    reached_ = SetupSteps::later(reached_, step);
}

std::optional<SetupStep> SetupFlow::savedStep(const PreferenceStore& defaults)
{
    const auto raw = defaults.string(stepKey);
    return raw ? setupStepFromRaw(*raw) : std::nullopt;
}

// When lost access sends a user back from tryIt to permission, the stored tryIt stays, and the
// next launch can resume from it.
void SetupFlow::save(PreferenceStore& defaults) const
{
    if (current_ == SetupStep::move)
        return;
    if (const auto saved = savedStep(defaults); saved && !laterThan(current_, *saved))
        return;
    defaults.setString(stepKey, rawValue(current_));
}

bool SetupFlow::staleGrantLikelyFor(const std::optional<QString>& lastTrustedBuild, const QString& thisBuild,
                                    bool trusted)
{
    if (trusted || !lastTrustedBuild)
        return false;
    return *lastTrustedBuild != thisBuild;
}

// Both paths go through `normalised`, so two spellings of one location need not count as different
// copies. Without a recorded path there is nothing to compare, and the answer is false.
bool SetupFlow::grantForOtherCopyLikely(const std::optional<QString>& promptedPath, const QString& thisPath,
                                        bool trusted, PathNormaliser normalised)
{
    if (trusted || !promptedPath)
        return false;
    return normalised(*promptedPath) != normalised(thisPath);
}

SetupEffects SetupFlow::update(const SetupFacts& facts, double now)
{
    facts_ = facts;
    const bool granted = facts.granted();
    if (current_ == SetupStep::permission && granted) {
        missing_.clear();
        // The search starts at shortcut, so move is not checked again, and reached_ serves as the
        // resume step. If that was already done, setup completes and Home opens at once.
        moveTo(firstUnsatisfied(facts, reached_, SetupStep::shortcut));
        if (current_ == SetupStep::done) {
            isComplete_ = true;
            return {SetupEffect::openHome()};
        }
        return {SetupEffect::bringToFront()};
    }
    const bool pastPermission = current_ == SetupStep::shortcut || current_ == SetupStep::tryIt
        || current_ == SetupStep::done;
    // Access was withdrawn midway. Once setup is complete this no longer applies, so a finished
    // flow is not pulled back.
    if (!granted && pastPermission && !isComplete_) {
        current_ = SetupStep::permission;
        // Restarts the 20-second wait for the help card, which would otherwise count from an
        // earlier visit to this step.
        permissionClock_ = now;
        gapsShown_ = true;
        missing_ = shownGaps(facts);
        return {};
    }
    // Both delays are measured from a stored time: a press at 10.0 moves on at the first update
    // from 10.6, a celebration begun at 10.0 at the first from 12.5.
    switch (current_) {
    case SetupStep::shortcut:
        if (keyWorked_ && lastPress_ && now - *lastPress_ >= advanceAfterPress)
            moveTo(SetupStep::tryIt);
        break;
    case SetupStep::tryIt:
        if (celebratedAt_ && now - *celebratedAt_ >= celebrateFor)
            moveTo(SetupStep::done);
        break;
    case SetupStep::permission:
        missing_ = shownGaps(facts);
        break;
    case SetupStep::move:
    case SetupStep::done:
        // The move step ends with a relaunch: the new process builds a new flow.
        break;
    }
    return {};
}

// The user asked for the check, so the gaps must be revealed before update works out missing_.
SetupEffects SetupFlow::recheck(const SetupFacts& facts, double now)
{
    gapsShown_ = true;
    return update(facts, now);
}

SetupEffects SetupFlow::becameActive(const SetupFacts& facts, double now)
{
    // Back from the settings the user was sent to.
    if (openedSettings_)
        gapsShown_ = true;
    return update(facts, now);
}

SetupEffects SetupFlow::primary(double now)
{
    switch (current_) {
    case SetupStep::move:
        return {SetupEffect::moveToApplications()};
    case SetupStep::permission:
        // Asking for access starts the wait again: pressed 15 seconds in, the button puts the
        // checkSwitch card off until second 35.
        permissionClock_ = now;
        openedSettings_ = true;
        return {SetupEffect::openAccessibilitySettings()};
    case SetupStep::shortcut:
        // Testing the key is optional.
        moveTo(SetupStep::tryIt);
        return {};
    case SetupStep::tryIt:
        if (celebrating_)
            moveTo(SetupStep::done);
        return {};
    case SetupStep::done:
        isComplete_ = true;
        return {SetupEffect::openHome()};
    }
    return {};
}

SetupEffects SetupFlow::restart() const
{
    return {SetupEffect::restart()};
}

void SetupFlow::keyFired(double now)
{
    if (current_ != SetupStep::shortcut)
        return;
    lastPress_ = now;
    keyWorked_ = true;
}

// Puts a recorder result into the state. A candidate only replaces the message, clearing it when
// there is no warning; a confirmation also sets keyWorked_, which ends recording and starts the
// delay before the step moves on.
SetupEffects SetupFlow::take(const RecorderResult& result, double now)
{
    switch (result.kind()) {
    case RecorderResult::Kind::refused:
        recorderMessage_ = result.reason();
        return {};
    case RecorderResult::Kind::candidate:
        recorderMessage_ = result.warning();
        return {};
    case RecorderResult::Kind::confirmed:
        recorderMessage_.reset();
        lastPress_ = now;
        keyWorked_ = true;
        return {SetupEffect::setTrigger(*result.spec())};
    case RecorderResult::Kind::none:
        return {};
    }
    return {};
}

SetupEffects SetupFlow::recorded(const ModifierGesture& gesture, const TriggerSpec& current, double now)
{
    if (!recording())
        return {};
    return take(recorder_.gesture(gesture, current), now);
}

SetupEffects SetupFlow::recordedKey(quint16 code, EventFlags flags, bool isRepeat,
                                    const std::optional<QString>& character, const TriggerSpec& current, double now)
{
    if (!recording())
        return {};
    // Noted before anything else, repeats included: the shortlist then offers F18.
    if (code == f18Code)
        f18Detected_ = true;
    const RecorderResult result = recorder_.keyDown(code, flags, isRepeat, character, current);
    // Only a key taken as candidate or confirmation counts; a refused one leaves the flag alone.
    if (takesKey(result) && TriggerRecorder::sectionCodes.contains(code))
        sectionPressed_ = true;
    return take(result, now);
}

// Runs the recorder's own keyDown on a copy, so the answer matches what recordedKey will do
// without changing the flow. Ask before recordedKey: a confirming press ends recording, and the
// answer afterwards would be false.
bool SetupFlow::claims(quint16 code, EventFlags flags, bool isRepeat, const std::optional<QString>& character,
                       const TriggerSpec& current) const
{
    if (!recording())
        return false;
    TriggerRecorder trial = recorder_;
    return takesKey(trial.keyDown(code, flags, isRepeat, character, current));
}

SetupEffects SetupFlow::recordedCapsLock()
{
    if (recording())
        recorderMessage_ = TriggerRecorder::capsLock().reason();
    return {};
}

SetupEffects SetupFlow::recordedHeldKey()
{
    if (recording())
        recorderMessage_ = TriggerRecorder::heldText;
    return {};
}

// Called for every key event seen, so an unchanged kind must return early; otherwise each press
// would discard the candidate awaiting confirmation.
void SetupFlow::keyboardChanged(KeyboardKind kind)
{
    if (kind == recorder_.kind)
        return;
    recorder_.reset();
    recorder_.kind = kind;
}

// Clearing keyWorked_ makes recording() true again on the shortcut step, and clearing lastPress_
// lets the keycap go dark.
SetupEffects SetupFlow::resetTrigger()
{
    recorder_.reset();
    recorderMessage_.reset();
    keyWorked_ = false;
    lastPress_.reset();
    return {SetupEffect::setTrigger(TriggerSpec::rightOption())};
}

// Reports the user as onboarded when the celebration starts, not when it ends, so closing the
// window early loses nothing. A second fix restarts the 2.5 seconds.
SetupEffects SetupFlow::tryFixed(double now)
{
    if (current_ != SetupStep::tryIt)
        return {};
    celebrating_ = true;
    celebratedAt_ = now;
    return {SetupEffect::markOnboarded()};
}

SetupEffects SetupFlow::skipTry()
{
    if (current_ != SetupStep::tryIt)
        return {};
    moveTo(SetupStep::done);
    return {SetupEffect::markOnboarded()};
}

// Measures time since the last working press, not the key's release: a press at 10.0 shows until
// just before 10.6.
bool SetupFlow::keyIsDown(double now) const
{
    return lastPress_ && now - *lastPress_ < pressedFor;
}

// Trusted access with a failing key tap shows no card. A likely stale grant shows its card at
// once, without the 20-second wait.
std::optional<FixKind> SetupFlow::fixKind(double now) const
{
    if (current_ != SetupStep::permission || facts_.trusted)
        return std::nullopt;
    if (staleGrantLikely_)
        return FixKind::staleGrant;
    if (now - permissionClock_ >= fixAfter)
        return FixKind::checkSwitch;
    return std::nullopt;
}

} // namespace mendra
