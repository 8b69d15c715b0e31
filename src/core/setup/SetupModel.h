#pragma once
#include "setup/DesktopAccessibility.h"
#include "setup/SetupEffect.h"
#include "setup/SetupFacts.h"
#include "setup/SetupFlow.h"
#include "setup/TrySample.h"
#include "triggers/ModifierGestureDetector.h"
#include "triggers/Trigger.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace mendra {

class PreferenceStore;

// The one object the setup window observes. It feeds the setup flow each event with the time and, where the event
// needs them, freshly measured facts; saves the step reached; hands each effect to the shell in order; and tells
// the shell once after every event. Every decision is the flow's. GUI thread only.
class SetupModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString step READ step NOTIFY flowChanged)
    Q_PROPERTY(QString sample READ sampleRaw WRITE setSampleRaw NOTIFY sampleChanged)
    Q_PROPERTY(QStringList samples READ sampleRaws CONSTANT)
    Q_PROPERTY(bool moving READ moving WRITE setMoving NOTIFY movingChanged)
    Q_PROPERTY(QString moveProblem READ moveProblemText NOTIFY moveProblemChanged)
    Q_PROPERTY(bool showFixed READ showFixed WRITE setShowFixed NOTIFY showFixedChanged)
    Q_PROPERTY(bool ejectHint READ ejectHint WRITE setEjectHint NOTIFY ejectHintChanged)
    Q_PROPERTY(bool restartFailed READ restartFailed WRITE setRestartFailed NOTIFY restartFailedChanged)
    Q_PROPERTY(bool menuBarIconHidden READ menuBarIconHidden WRITE setMenuBarIconHidden NOTIFY
                   menuBarIconHiddenChanged)
    Q_PROPERTY(double now READ now NOTIFY nowChanged)
    Q_PROPERTY(QStringList programsToRestart READ programsToRestart NOTIFY programsToRestartChanged)
public:
    using Measure = std::function<SetupFacts()>;
    // Runs `action` on this thread after `seconds`.
    using Schedule = std::function<void(double seconds, std::function<void()> action)>;
    // Seconds on a steady clock: the times the flow compares.
    using Clock = std::function<double()>;

    // A delayed poll runs this long after the flow's own threshold, so that the threshold has surely passed.
    static constexpr double pollMargin = 0.02;

    // `clock` gives `now`, from creation on.
    SetupModel(SetupFlow flow, QList<TrySample> samples, Measure measure, Clock clock = steadyClock(),
               QObject* parent = nullptr);

    // The shell's handlers, set before the window shows; each default does nothing. `perform` may change the
    // model's flags but must not destroy the model.
    std::function<void(const SetupEffect&)> perform = [](const SetupEffect&) {};
    std::function<void()> changed = [] {};
    // Whether the status icon is hidden; nothing leaves the flag as it is.
    std::function<std::optional<bool>()> measureMenuBar = [] { return std::optional<bool>(); };
    // The programs open now that must be restarted to be read; asked by polls on the steps that name them.
    std::function<QStringList()> measurePrograms = [] { return QStringList(); };
    Schedule schedule = preciseTimer();
    // Where the reached step is saved; without one nothing is saved.
    PreferenceStore* defaults = nullptr;
    // The desktop's own switch for accessibility, where it has one; set before the window shows.
    std::optional<DesktopAccessibility::Place> accessibilitySwitch;
    // The practice box's text view, registered by the practice editor; the shell runs practice fixes over it.
    QPointer<QObject> practiceTextView;

    static Schedule preciseTimer();
    static Clock steadyClock();

    // Events.
    Q_INVOKABLE void primary();
    Q_INVOKABLE void recheck();
    Q_INVOKABLE void poll();
    Q_INVOKABLE void becameActive();
    // A trigger fired while the window shows the shortcut step; no fix runs.
    void keyFired();
    // A practice fix from this window landed, or found nothing to change.
    void tryFixed();
    void recorded(const ModifierGesture& gesture, const TriggerSpec& current);
    void recordedKey(quint16 code, EventFlags flags, bool isRepeat, const std::optional<QString>& character,
                     const TriggerSpec& current);
    void recordedCapsLock();
    void recordedHeldKey();
    Q_INVOKABLE void skipTry();
    Q_INVOKABLE void resetTrigger();
    Q_INVOKABLE void restart();
    // The keyboard type of a key event the key probe saw.
    void keyboardSeen(qint16 kbdType);

    const SetupFlow& flow() const { return flow_; }
    void setFlow(const SetupFlow& flow);
    const QList<TrySample>& samples() const { return samples_; }
    TrySample sample() const { return sample_; }
    void setSample(TrySample sample);
    QString step() const { return rawValue(flow_.current()); }
    QString sampleRaw() const { return sample_.rawValue(); }
    QStringList sampleRaws() const;
    void setSampleRaw(const QString& raw);
    bool moving() const { return moving_; }
    void setMoving(bool moving);
    const std::optional<QString>& moveProblem() const { return moveProblem_; }
    QString moveProblemText() const { return moveProblem_.value_or(QString()); }
    void setMoveProblem(const std::optional<QString>& problem);
    bool showFixed() const { return showFixed_; }
    void setShowFixed(bool showFixed);
    // Tell the user to eject the medium the program was installed from; goes once the step changes.
    bool ejectHint() const { return ejectHint_; }
    void setEjectHint(bool ejectHint);
    bool restartFailed() const { return restartFailed_; }
    void setRestartFailed(bool restartFailed);
    bool menuBarIconHidden() const { return menuBarIconHidden_; }
    void setMenuBarIconHidden(bool hidden);
    double now() const { return now_; }
    void setNow(double now);
    const QStringList& programsToRestart() const { return programsToRestart_; }
    void setProgramsToRestart(const QStringList& programs);

signals:
    void flowChanged();
    void sampleChanged();
    void movingChanged();
    void moveProblemChanged();
    void showFixedChanged();
    void ejectHintChanged();
    void restartFailedChanged();
    void menuBarIconHiddenChanged();
    void nowChanged();
    void programsToRestartChanged();

private:
    void stamp() { setNow(clock_()); }
    // Runs one flow operation on a copy, stores the result, then saves, performs and tells.
    template <typename Operation>
    void event(Operation operation);
    void run(const SetupEffects& effects);
    void pollSoon(double delay);
    template <typename T>
    void assign(T& field, const T& value, void (SetupModel::*notify)());

    SetupFlow flow_;
    QList<TrySample> samples_;
    Measure measure_;
    Clock clock_;
    TrySample sample_ = TrySample::en;
    bool moving_ = false;
    std::optional<QString> moveProblem_;
    bool showFixed_ = false;
    bool ejectHint_ = false;
    bool restartFailed_ = false;
    bool menuBarIconHidden_ = false;
    double now_ = 0;
    QStringList programsToRestart_;
};

} // namespace mendra
