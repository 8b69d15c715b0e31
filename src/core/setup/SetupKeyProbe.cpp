/*
 * Connects the key probe to the setup model while a shortcut is being recorded. sync starts or
 * stops the probe to match the model's state, so it has to be called again whenever that state
 * changes. Key-downs go to the model with an answer on whether setup claims them; modifier changes
 * pass through the detector first, and a gesture that needs time to settle is collected by a
 * scheduled tick.
 */
#include "setup/SetupKeyProbe.h"

#include "fix/Settings.h"
#include "support/PreferenceStore.h"

#include <algorithm>

namespace mendra {

SetupKeyProbe::SetupKeyProbe(KeyProbe& probe, const PreferenceStore& defaults, After after)
    : probe_(probe), defaults_(defaults), after_(std::move(after))
{
}

// The probe's handlers capture this object, so the probe must be stopped before it goes.
SetupKeyProbe::~SetupKeyProbe()
{
    stop();
}

bool SetupKeyProbe::mustRun(const SetupModel* model, bool windowVisible, bool trusted)
{
    return model && model->flow().recording() && windowVisible && trusted;
}

void SetupKeyProbe::sync(SetupModel* model, bool windowVisible, bool trusted)
{
    model_ = model;
    if (!mustRun(model, windowVisible, trusted)) {
        stop();
        return;
    }
    // A running probe needs no restart for another model, since the handlers reach it through
    // model_.
    if (probe_.isRunning())
        return;
    KeyProbe::Handlers handlers;
    handlers.onKeyDown = [this](quint16 code, EventFlags flags, bool isRepeat, const std::optional<QString>& chars,
                                qint16 kbdType) { return keyDown(code, flags, isRepeat, chars, kbdType); };
    handlers.onFlags = [this](quint16 code, EventFlags flags, qint16 kbdType, double at) {
        flagsChanged(code, flags, kbdType, at);
    };
    handlers.onInterrupt = [this] { interrupted(); };
    detector_ = ModifierGestureDetector();
    probe_.start(std::move(handlers));
}

void SetupKeyProbe::stop()
{
    if (probe_.isRunning())
        probe_.stop();
}

bool SetupKeyProbe::keyDown(quint16 code, EventFlags flags, bool isRepeat, const std::optional<QString>& characters,
                            qint16 kbdType)
{
    if (!model_)
        return false;
    // Must come before the claim is worked out: a change of keyboard kind resets the recorder and
    // its candidate.
    model_->keyboardSeen(kbdType);
    // A key press spoils any modifier gesture under way.
    detector_ = ModifierGestureDetector();
    const TriggerSpec current = MendraSettings::recorderCurrent(defaults_, code);
    // Decided on the flow as it was before it records the key.
    const bool claimed = model_->flow().claims(code, flags, isRepeat, characters, current);
    // A key the recorder would take but another program holds could never fire: said so at once. (The current
    // trigger's key is held by this program's own trigger.)
    if (claimed && TriggerSpec{code, TriggerMode::press} != current && probe_.desktopHolds(code)) {
        model_->recordedHeldKey();
        return false;
    }
    // Unclaimed keys are recorded too, so that a refusal can show its reason and F18 is noticed.
    model_->recordedKey(code, flags, isRepeat, characters, current);
    return claimed;
}

void SetupKeyProbe::flagsChanged(quint16 code, EventFlags flags, qint16 kbdType, double at)
{
    if (!model_)
        return;
    model_->keyboardSeen(kbdType);
    if (code == TriggerKeys::capsLock) {
        model_->recordedCapsLock();
        return;
    }
    hand(detector_.flagsChanged(code, flags, at));
    if (detector_.pending())
        tickAtDeadline();
}

void SetupKeyProbe::interrupted()
{
    detector_ = ModifierGestureDetector();
}

void SetupKeyProbe::hand(const QList<ModifierGesture>& gestures)
{
    for (const ModifierGesture& gesture : gestures) {
        // Recording runs effects and signals that may destroy the model, so the pointer is checked
        // for each gesture.
        if (!model_)
            return;
        model_->recorded(gesture, MendraSettings::recorderCurrent(defaults_, gesture.code()));
    }
}

void SetupKeyProbe::tickAtDeadline()
{
    // With a deadline at 10.30 and the time at 10.10, the tick comes after 0.21 seconds; a
    // deadline already past leaves just the margin.
    const double delay = std::max(0.0, *detector_.deadline() - probe_.now()) + tickMargin;
    std::weak_ptr<int> alive = alive_;
    after_(delay, [this, alive] {
        if (alive.lock())
            hand(detector_.tick(probe_.now()));
    });
}

} // namespace mendra
