#include "SettingsWindow.h"

#include "ViewErrors.h"

#include "settings/SettingsForm.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#include <cmath>

namespace mendra {

namespace {
// Room left on the screen for the window's frame and the desktop's panels.
constexpr int screenAllowance = 96;
} // namespace

SettingsWindow::SettingsWindow(QQmlEngine& engine, SettingsForm& form, bool fitScreen)
    : QQuickView(&engine, nullptr), form_(form), fitScreen_(fitScreen)
{
    setTitle(form.title());
    setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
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

QString SettingsWindow::loadErrors() const
{
    return describeErrors(errors());
}

void SettingsWindow::present()
{
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        setScreen(const_cast<QScreen*>(screen));
    fit();
    if (screen) {
        const QRect area = screen->availableGeometry();
        setPosition(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    show();
    raise();
    requestActivate();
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
