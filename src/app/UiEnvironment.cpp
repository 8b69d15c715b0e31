#include "UiEnvironment.h"

#include "BrandAppearance.h"
#include "FontRegistry.h"
#include "ViewContext.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>

namespace mendra::UiEnvironment {

void useSoftwareRenderer()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

ViewContext& prepare(QQmlEngine& engine, const std::optional<QString>& resourceFolder, FontRegistry& fonts, LogSink& sink)
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        BrandAppearance::apply(*app);
    fonts.registerBundled(resourceFolder);
    // The module's qmldir sits at qrc:/Mendra/Ui; Qt 6.4 does not look in the resource root by itself.
    engine.addImportPath(QStringLiteral("qrc:/"));
    return ViewContext::attach(engine, resourceFolder, sink);
}

} // namespace mendra::UiEnvironment
