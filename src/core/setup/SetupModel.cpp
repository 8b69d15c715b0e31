/*
 * Holds the setup state for the window and carries out what the flow decides. An event reads the
 * clock and the facts where it needs them, applies the operation to a copy of the flow, publishes
 * the copy, saves the step and then performs the effects. Timed steps move on by polls scheduled
 * just after each delay. Setters signal only on a real change, so repeated polls stay quiet.
 */
#include "setup/SetupModel.h"

#include "setup/SetupCopy.h"
#include "support/PreferenceStore.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>

namespace mendra {

// The clock is called during initialisation, so clock_ has to be declared before now_.
SetupModel::SetupModel(SetupFlow flow, QList<TrySample> samples, Measure measure, Clock clock, QObject* parent)
    : QObject(parent), flow_(std::move(flow)), samples_(std::move(samples)), measure_(std::move(measure)),
      clock_(std::move(clock)), now_(clock_())
{
}

SetupModel::Schedule SetupModel::preciseTimer()
{
    return [](double seconds, std::function<void()> action) {
        // A coarse timer may fire up to 5 % early, before the flow's threshold.
        QTimer::singleShot(std::chrono::milliseconds(qRound64(seconds * 1000)), Qt::PreciseTimer,
                           QCoreApplication::instance(), std::move(action));
    };
}

SetupModel::Clock SetupModel::steadyClock()
{
    return [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
}

// Working on a copy leaves flow_ untouched until setFlow, which needs the old value to tell what
// changed. Effects run after that, so whoever performs them already sees the new step.
template <typename Operation>
void SetupModel::event(Operation operation)
{
    SetupFlow next = flow_;
    const SetupEffects effects = operation(next);
    setFlow(next);
    run(effects);
}

void SetupModel::run(const SetupEffects& effects)
{
    // Saved before the effects run, because a restart or a move relaunches the program and the new
    // process resumes from the stored step.
    if (defaults)
        flow_.save(*defaults);
    for (const SetupEffect& effect : effects)
        perform(effect);
    changed();
}

// The margin puts the poll past the flow's threshold; a poll that came early would change nothing,
// and the step would wait for another one. The guarded pointer covers a model destroyed in the
// meantime.
void SetupModel::pollSoon(double delay)
{
    QPointer<SetupModel> self(this);
    schedule(delay + pollMargin, [self] {
        if (self)
            self->poll();
    });
}

void SetupModel::primary()
{
    stamp();
    event([this](SetupFlow& flow) { return flow.primary(now_); });
}

void SetupModel::recheck()
{
    stamp();
    const SetupFacts facts = measure_();
    event([&](SetupFlow& flow) { return flow.recheck(facts, now_); });
}

void SetupModel::poll()
{
    stamp();
    // No measurement means unknown, and the last known value stays.
    if (const std::optional<bool> hidden = measureMenuBar())
        setMenuBarIconHidden(*hidden);
    const SetupFacts facts = measure_();
    event([&](SetupFlow& flow) { return flow.update(facts, now_); });
    // Checked after the event, so a step entered by this very poll gets its list at once. Other
    // steps skip the measurement and keep the old list.
    if (SetupCopy::showsRestartAppsNote(flow_.current()))
        setProgramsToRestart(measurePrograms());
}

void SetupModel::becameActive()
{
    stamp();
    const SetupFacts facts = measure_();
    event([&](SetupFlow& flow) { return flow.becameActive(facts, now_); });
}

// Bypasses event because a fired key yields no effect and leaves the step as it is, so there is
// nothing to save or perform.
void SetupModel::keyFired()
{
    stamp();
    SetupFlow next = flow_;
    next.keyFired(now_);
    setFlow(next);
    changed();
    pollSoon(SetupFlow::advanceAfterPress);
}

void SetupModel::tryFixed()
{
    stamp();
    event([this](SetupFlow& flow) { return flow.tryFixed(now_); });
    pollSoon(SetupFlow::celebrateFor);
}

void SetupModel::recorded(const ModifierGesture& gesture, const TriggerSpec& current)
{
    stamp();
    event([&](SetupFlow& flow) { return flow.recorded(gesture, current, now_); });
    // Only a confirmed key starts the move to the next step; a candidate still waits for its
    // second press and needs no poll.
    if (flow_.keyWorked())
        pollSoon(SetupFlow::advanceAfterPress);
}

void SetupModel::recordedKey(quint16 code, EventFlags flags, bool isRepeat, const std::optional<QString>& character,
                             const TriggerSpec& current)
{
    stamp();
    event([&](SetupFlow& flow) { return flow.recordedKey(code, flags, isRepeat, character, current, now_); });
    if (flow_.keyWorked())
        pollSoon(SetupFlow::advanceAfterPress);
}

void SetupModel::recordedCapsLock()
{
    event([](SetupFlow& flow) { return flow.recordedCapsLock(); });
}

void SetupModel::recordedHeldKey()
{
    event([](SetupFlow& flow) { return flow.recordedHeldKey(); });
}

void SetupModel::skipTry()
{
    event([](SetupFlow& flow) { return flow.skipTry(); });
}

void SetupModel::resetTrigger()
{
    event([](SetupFlow& flow) { return flow.resetTrigger(); });
}

void SetupModel::restart()
{
    event([](SetupFlow& flow) { return flow.restart(); });
}

// Runs before each key is recorded, so it only updates the flow: no save, no effects and no
// changed() call.
void SetupModel::keyboardSeen(qint16 kbdType)
{
    SetupFlow next = flow_;
    next.keyboardChanged(classifyKeyboard(kbdType));
    setFlow(next);
}

// Stores the value before emitting, so slots that read the model back see the new one. `notify` is
// the signal belonging to that field.
template <typename T>
void SetupModel::assign(T& field, const T& value, void (SetupModel::*notify)())
{
    // The value already stored is kept without telling anybody.
    if (field == value)
        return;
    field = value;
    emit(this->*notify)();
}

void SetupModel::setFlow(const SetupFlow& flow)
{
    // The eject hint belongs to the first step shown.
    const bool stepChanged = flow.current() != flow_.current();
    assign(flow_, flow, &SetupModel::flowChanged);
    if (stepChanged)
        setEjectHint(false);
}

void SetupModel::setSample(TrySample sample)
{
    assign(sample_, sample, &SetupModel::sampleChanged);
}

QStringList SetupModel::sampleRaws() const
{
    QStringList raws;
    for (const TrySample sample : samples_)
        raws.append(sample.rawValue());
    return raws;
}

void SetupModel::setSampleRaw(const QString& raw)
{
    // Text that names no sample is ignored, and the current sample stays.
    if (const auto sample = TrySample::fromRaw(raw))
        setSample(*sample);
}

void SetupModel::setMoving(bool moving)
{
    assign(moving_, moving, &SetupModel::movingChanged);
}

void SetupModel::setMoveProblem(const std::optional<QString>& problem)
{
    assign(moveProblem_, problem, &SetupModel::moveProblemChanged);
}

void SetupModel::setShowFixed(bool showFixed)
{
    assign(showFixed_, showFixed, &SetupModel::showFixedChanged);
}

void SetupModel::setEjectHint(bool ejectHint)
{
    assign(ejectHint_, ejectHint, &SetupModel::ejectHintChanged);
}

void SetupModel::setRestartFailed(bool restartFailed)
{
    assign(restartFailed_, restartFailed, &SetupModel::restartFailedChanged);
}

void SetupModel::setMenuBarIconHidden(bool hidden)
{
    assign(menuBarIconHidden_, hidden, &SetupModel::menuBarIconHiddenChanged);
}

void SetupModel::setNow(double now)
{
    assign(now_, now, &SetupModel::nowChanged);
}

void SetupModel::setProgramsToRestart(const QStringList& programs)
{
    assign(programsToRestart_, programs, &SetupModel::programsToRestartChanged);
}

} // namespace mendra
