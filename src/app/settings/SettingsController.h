#pragma once
#include "views/ViewContext.h"

#include "settings/SettingsForm.h"
#include "shell/WindowActivator.h"
#include "support/Logger.h"

#include <functional>
#include <memory>

class QQmlEngine;

namespace mendra {

class SettingsWindow;

// The Settings window of the run: built on the first request and kept until the program ends; every request brings
// the same window to the front. Its texts name the keyboard's keys as the active layout does, also after a change.
// GUI thread only.
class SettingsController {
public:
    struct Services {
        // What the form works with; its keyboard is measured when the window is built and on every change.
        SettingsForm::Services form;
        std::function<ViewContext::Keyboard()> keyboard;
        // The virtual key code of a key event's native scan code on a keyboard of this family.
        std::function<std::optional<quint16>(quint32 nativeScanCode, KeyboardFamily family)> translateKey;
        WindowActivator* activator = nullptr; // none: the window only asks to be activated
    };

    SettingsController(QQmlEngine& engine, Services services);
    ~SettingsController();

    void show();
    // Brings the window forward when it is visible; false when it is not.
    bool frontIfVisible();

    // Nothing before the first show().
    SettingsForm* form() const { return form_.get(); }
    SettingsWindow* window() const { return window_.get(); }

private:
    QQmlEngine& engine_;
    Services services_;
    Logger log_;
    std::unique_ptr<SettingsForm> form_;
    std::unique_ptr<SettingsWindow> window_;
};

} // namespace mendra
