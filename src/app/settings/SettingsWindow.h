#pragma once
#include "windows/CorvaneWindow.h"

namespace mendra {

class SettingsForm;

// The Settings window: the form in one of the program's windows, titled "Corvane Settings", exactly as wide as the
// form and as high as it is, or as the screen allows (the form then scrolls). While the shortcut field records, the
// window holds the keyboard, so that a chord which another program (or this one) answers still reaches the field;
// the recording ends when the window goes to the back. GUI thread only.
class SettingsWindow final : public CorvaneWindow {
    Q_OBJECT
public:
    // `fitScreen`: no higher than the screen allows (off: the whole form, for pictures of it). `activator` may be
    // null.
    SettingsWindow(QQmlEngine& engine, SettingsForm& form, bool fitScreen = true,
                   WindowActivator* activator = nullptr);

private:
    void followRecording();

    SettingsForm& form_;
    bool grabbing_ = false;
};

} // namespace mendra
