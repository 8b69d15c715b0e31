#include "home/HomeWindow.h"

namespace mendra {

HomeWindow::HomeWindow(QQmlEngine& engine, std::unique_ptr<HomeModel> model, HomePage::Inputs inputs,
                       bool fitScreen, WindowActivator* activator)
    : CorvaneWindow(engine, AppWindowKind::home, activator),
      model_(std::move(model)),
      page_(std::make_unique<HomePage>(*model_, inputs))
{
    setInitialProperties({{QStringLiteral("page"), QVariant::fromValue(static_cast<QObject*>(page_.get()))}});
    setSource(QUrl(QStringLiteral("qrc:/Mendra/Ui/qml/Home/HomeView.qml")));
    fitScrollingView(fitScreen);
}

HomeWindow::~HomeWindow()
{
    // The view's items refer to the page and the model: they go first.
    setSource(QUrl());
}

} // namespace mendra
