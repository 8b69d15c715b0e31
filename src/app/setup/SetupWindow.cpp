/*
 * Loads the setup view, hands it the model and the inputs as properties, and forwards its quit
 * signal to the owner's callback. The reduced motion property is the one value written again
 * later, each time the program becomes active.
 */
#include "setup/SetupWindow.h"

#include <QGuiApplication>
#include <QQuickItem>

namespace mendra {

SetupWindow::SetupWindow(QQmlEngine& engine, SetupModel& model, Inputs inputs, WindowActivator* activator)
    : CorvaneWindow(engine, AppWindowKind::setup, activator), model_(model), inputs_(std::move(inputs))
{
    // Set before the source, so that the view has these values while it is being created. Without
    // a motion setting, reduceMotion starts as false.
    setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(static_cast<QObject*>(&model_))},
                          {QStringLiteral("animate"), inputs_.animate},
                          {QStringLiteral("login"), QVariant::fromValue(inputs_.login)},
                          {QStringLiteral("reduceMotion"), inputs_.motion && inputs_.motion->reduceMotion()}});
    setSource(QUrl(QStringLiteral("qrc:/Mendra/Ui/qml/Setup/SetupView.qml")));
    if (QQuickItem* root = rootObject()) {
        connect(root, SIGNAL(quitRequested()), this, SLOT(quitRequested()));
        root->forceActiveFocus();
    }
    fitScrollingView(inputs_.fitScreen);
    // The desktop's setting may change while the window stays open: looked at again as the program comes back.
    if (inputs_.motion)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &SetupWindow::followMotion);
}

// Connected only when a motion setting was given, so the pointer is used here without a check.
void SetupWindow::followMotion()
{
    if (QQuickItem* root = rootObject(); root && QGuiApplication::applicationState() == Qt::ApplicationActive)
        root->setProperty("reduceMotion", inputs_.motion->reduceMotion());
}

void SetupWindow::quitRequested()
{
    if (inputs_.quit)
        inputs_.quit();
}

} // namespace mendra
