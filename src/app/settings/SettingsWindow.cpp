/*
 * Loads the settings form into a window and ties the keyboard grab to the shortcut recorder: each
 * change of the recorder runs followRecording(), and losing activation cancels the recording.
 */
#include "settings/SettingsWindow.h"

#include "settings/SettingsForm.h"

#include <QQmlEngine>

namespace mendra {

SettingsWindow::SettingsWindow(QQmlEngine& engine, SettingsForm& form, bool fitScreen, WindowActivator* activator)
    : CorvaneWindow(engine, AppWindowKind::settings, activator), form_(form)
{
    setInitialProperties({{QStringLiteral("form"), QVariant::fromValue(&form)}});
    setSource(QUrl(QStringLiteral("qrc:/Mendra/Ui/qml/Settings/SettingsView.qml")));
    fitScrollingView(fitScreen);
    connect(form.shortcut(), &ShortcutRecorder::changed, this, &SettingsWindow::followRecording);
    connect(this, &QWindow::activeChanged, this, [this] {
        if (!isActive())
            form_.shortcut()->cancel();
    });
}

void SettingsWindow::followRecording()
{
    const bool recording = form_.shortcut()->recording();
    // A change that leaves the recording state as it was does not touch the grab.
    if (recording == grabbing_)
        return;
    grabbing_ = recording;
    setKeyboardGrabEnabled(recording);
}

} // namespace mendra
