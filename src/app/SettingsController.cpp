/*
 * Opens the Settings window and brings it back. The first show() builds the form and a window over
 * it; later calls reuse both and only refresh the login item. frontIfVisible never builds anything
 * and reports whether a window was there to raise.
 */
#include "SettingsController.h"

#include "SettingsWindow.h"


namespace mendra {

SettingsController::SettingsController(QQmlEngine& engine, Services services)
    : engine_(engine), services_(std::move(services)), log_(*services_.form.log, LogCategory::app)
{
}

SettingsController::~SettingsController() = default;

void SettingsController::show()
{
    if (!window_) {
        // The keyboard is read only on this first showing, and the form keeps that layout from
        // then on.
        const ViewContext::Keyboard keyboard = services_.keyboard ? services_.keyboard() : ViewContext::Keyboard{};
        SettingsForm::Services form = services_.form;
        form.layout = keyboard.family;
        form.keyboard = keyboard.kind;
        if (services_.translateKey)
            form.translateKey = [translate = services_.translateKey, family = keyboard.family](quint32 code) {
                return translate(code, family);
            };
        form_ = std::make_unique<SettingsForm>(form);
        window_ = std::make_unique<SettingsWindow>(engine_, *form_, true, services_.activator);
        // A load failure is only logged; the window is kept and still brought forward.
        if (const QString errors = window_->loadErrors(); !errors.isEmpty())
            log_.error(QStringLiteral("window: settings did not load: ") + errors);
        window_->onForward = [this] { log_.info(QStringLiteral("window: settings shown")); };
    } else {
        // The desktop's startup settings may have switched the login item since the window was last shown.
        form_->launchAtLogin()->refresh();
    }
    window_->bringForward();
}

bool SettingsController::frontIfVisible()
{
    if (!window_ || !window_->isVisible())
        return false;
    window_->bringForward();
    return true;
}

} // namespace mendra
