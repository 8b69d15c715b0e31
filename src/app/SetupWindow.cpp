/*
 * Shows the setup view in a window: the constructor gives the view its inputs, loads it, then fits
 * the window to it. A quit request from the view comes back through a slot to the caller's
 * callback.
 */
#include "SetupWindow.h"

#include <QQuickItem>

namespace mendra {

SetupWindow::SetupWindow(QQmlEngine& engine, SetupModel& model, Inputs inputs, WindowActivator* activator)
    : CorvaneWindow(engine, AppWindowKind::setup, activator), model_(model), inputs_(std::move(inputs))
{
    // Set before setSource, since the root object is created with these values.
    setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(static_cast<QObject*>(&model_))},
                          {QStringLiteral("animate"), inputs_.animate},
                          {QStringLiteral("login"), QVariant::fromValue(inputs_.login)}});
    setSource(QUrl(QStringLiteral("qrc:/Mendra/Ui/qml/Setup/SetupView.qml")));
    if (QQuickItem* root = rootObject()) {
        connect(root, SIGNAL(quitRequested()), this, SLOT(quitRequested()));
        root->forceActiveFocus();
    }
    fitToView();
}

void SetupWindow::quitRequested()
{
    if (inputs_.quit)
        inputs_.quit();
}

} // namespace mendra
