#include "SettingsWindow.h"

#include "settings/SettingsForm.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#include <cmath>

namespace mendra {

namespace {
// Room left on the screen for the window's frame and the desktop's panels.
constexpr int screenAllowance = 96;
} // namespace

SettingsWindow::SettingsWindow(QQmlEngine& engine, SettingsForm& form, bool fitScreen, WindowActivator* activator)
    : CorvaneWindow(engine, AppWindowKind::settings, activator), form_(form), fitScreen_(fitScreen)
{
    // The form is as high as the screen allows and scrolls within it: the window sizes the view, not the view
    // the window.
    setResizeMode(QQuickView::SizeRootObjectToView);
    setInitialProperties({{QStringLiteral("form"), QVariant::fromValue(&form)}});
    setSource(QUrl(QStringLiteral("qrc:/Mendra/Ui/qml/Settings/SettingsView.qml")));
    if (QQuickItem* root = rootObject())
        connect(root, &QQuickItem::implicitHeightChanged, this, &SettingsWindow::fit);
    connect(form.shortcut(), &ShortcutRecorder::changed, this, &SettingsWindow::followRecording);
    connect(this, &QWindow::activeChanged, this, [this] {
        if (!isActive())
            form_.shortcut()->cancel();
    });
    fit();
}

void SettingsWindow::placedOn(QScreen* /*screen*/)
{
    fit();
}

void SettingsWindow::fit()
{
    QQuickItem* root = rootObject();
    if (!root)
        return;
    const QScreen* here = screen();
    const int most = here && fitScreen_ ? here->availableGeometry().height() - screenAllowance : 0;
    if (most > 0)
        root->setProperty("maximumHeight", most);
    const QSize size(int(std::ceil(root->implicitWidth())), int(std::ceil(root->implicitHeight())));
    setMinimumSize(size);
    setMaximumSize(size);
    resize(size);
}

void SettingsWindow::followRecording()
{
    const bool recording = form_.shortcut()->recording();
    if (recording == grabbing_)
        return;
    grabbing_ = recording;
    setKeyboardGrabEnabled(recording);
}

} // namespace mendra
