#include "settings/SettingsController.h"

#include "settings/SettingsWindow.h"


namespace mendra {

SettingsController::SettingsController(QQmlEngine& engine, Services services)
    : engine_(engine), services_(std::move(services)), log_(*services_.form.log, LogCategory::app)
{
}

SettingsController::~SettingsController() = default;

void SettingsController::show()
{
    if (!window_) {
        const auto measure = [keyboard = services_.keyboard] {
            return keyboard ? keyboard() : ViewContext::Keyboard{};
        };
        const ViewContext::Keyboard keyboard = measure();
        SettingsForm::Services form = services_.form;
        form.layout = keyboard.layout;
        form.keyboard = keyboard.kind;
        // Keys recorded after a change of the keyboard model are read by the new one.
        if (services_.translateKey)
            form.translateKey = [translate = services_.translateKey, measure](quint32 code) {
                return translate(code, measure().layout.family);
            };
        form_ = std::make_unique<SettingsForm>(form);
        // Another layout: the section key's name in the picker and the footer follows.
        if (const ViewContext* views = ViewContext::of(&engine_))
            QObject::connect(views, &ViewContext::keyboardChanged, form_.get(),
                             [form = form_.get(), measure] { form->setLayout(measure().layout); });
        window_ = std::make_unique<SettingsWindow>(engine_, *form_, true, services_.activator);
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
