#pragma once
#include "windows/CorvaneWindow.h"

#include "setup/SetupModel.h"
#include "shell/ReduceMotionSetting.h"

#include <functional>
#include <optional>

namespace mendra {

// The first-run setup window: the setup view over one setup model, live (it polls the model every second and
// tells it when the program becomes active). As tall as the step needs, no higher than the screen allows (the
// view then scrolls). GUI thread only.
class SetupWindow final : public CorvaneWindow {
    Q_OBJECT
public:
    // The view reads the keyboard, the stored trigger and the fix shortcut itself, and follows their changes.
    struct Inputs {
        QObject* login = nullptr;            // the launch-at-login switch's model
        std::function<void()> quit;          // the move step's Quit
        bool animate = true;                 // false: a still of the view, for pictures of it
        bool fitScreen = true;               // no higher than the screen allows (off: the whole view, for pictures)
        const ReduceMotionSetting* motion = nullptr; // none: full motion
    };

    // The model and everything in `inputs` must outlive the window.
    SetupWindow(QQmlEngine& engine, SetupModel& model, Inputs inputs, WindowActivator* activator);

    SetupModel& model() { return model_; }

private slots:
    void quitRequested();
    void followMotion();

private:
    SetupModel& model_;
    Inputs inputs_;
};

} // namespace mendra
