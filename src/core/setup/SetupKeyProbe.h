#pragma once
#include "setup/KeyProbe.h"
#include "setup/SetupModel.h"
#include "triggers/ModifierGestureDetector.h"
#include "triggers/Trigger.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace mendra {

class PreferenceStore;

// Listens while the setup's shortcut step records the user's key: runs the key probe exactly then, turns its key
// events and modifier gestures into the setup model's recording events, and tells the probe which keys setup claims.
class SetupKeyProbe {
public:
    // Runs `work` on this thread after `seconds`.
    using After = std::function<void(double seconds, std::function<void()> work)>;

    // A pending tap is asked for this long after its deadline.
    static constexpr double tickMargin = 0.01;

    SetupKeyProbe(KeyProbe& probe, const PreferenceStore& defaults, After after);
    ~SetupKeyProbe();
    SetupKeyProbe(const SetupKeyProbe&) = delete;
    SetupKeyProbe& operator=(const SetupKeyProbe&) = delete;

    // The probe runs while a setup model records on its shortcut step, its window is visible and the program is
    // trusted.
    static bool mustRun(const SetupModel* model, bool windowVisible, bool trusted);
    // Starts or stops the probe for that model; after the setup window comes forward and after every setup event.
    void sync(SetupModel* model, bool windowVisible, bool trusted);
    void stop();

    // The probe's handlers.
    bool keyDown(quint16 code, EventFlags flags, bool isRepeat, const std::optional<QString>& characters,
                 qint16 kbdType);
    void flagsChanged(quint16 code, EventFlags flags, qint16 kbdType, double at);
    void interrupted();

    const ModifierGestureDetector& detector() const { return detector_; }

private:
    void hand(const QList<ModifierGesture>& gestures);
    void tickAtDeadline();

    KeyProbe& probe_;
    const PreferenceStore& defaults_;
    After after_;
    QPointer<SetupModel> model_;
    ModifierGestureDetector detector_;
    // Scheduled ticks hold this weakly: none runs once this object is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace mendra
