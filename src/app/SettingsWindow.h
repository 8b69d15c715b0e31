#pragma once
#include <QQuickView>

namespace mendra {

class SettingsForm;

// The Settings window: the form in an ordinary window of the desktop's frame, titled "Corvane Settings", exactly
// as wide as the form and as high as it is, or as the screen allows (the form then scrolls). It is not resizable.
// Closing it only hides it. While the shortcut field records, the window holds the keyboard, so that a chord which
// another program (or this one) answers still reaches the field; the recording ends when the window goes to the
// back. GUI thread only.
class SettingsWindow final : public QQuickView {
    Q_OBJECT
public:
    // `fitScreen`: no higher than the screen allows (off: the whole form, for pictures of it).
    SettingsWindow(QQmlEngine& engine, SettingsForm& form, bool fitScreen = true);

    // Sized to the form, centred on the screen under the pointer, shown, raised and activated.
    void present();
    // The view's errors, empty when it loaded.
    QString loadErrors() const;

private:
    void fit();
    void followRecording();

    SettingsForm& form_;
    bool fitScreen_;
    bool grabbing_ = false;
};

} // namespace mendra
