#include "UiEnvironment.h"

#include "BrandAppearance.h"
#include "FontRegistry.h"
#include "ViewContext.h"

#include <QClipboard>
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
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        BrandAppearance::apply(*app);
        // The program takes the desktop's clipboard through an X connection of its own, served on this thread.
        // Qt's text items ask the new owner whether it holds text at every change of owner, and would wait on
        // this thread, five seconds a time, for an answer only this thread can give: they are not told.
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->blockSignals(true);
    }
    fonts.registerBundled(resourceFolder);
    // The module's qmldir sits at qrc:/Mendra/Ui; Qt 6.4 does not look in the resource root by itself.
    engine.addImportPath(QStringLiteral("qrc:/"));
    return ViewContext::attach(engine, resourceFolder, sink);
}

} // namespace mendra::UiEnvironment
