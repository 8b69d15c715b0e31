#include "views/UiEnvironment.h"

#include "drawing/BrandAppearance.h"
#include "drawing/FontRegistry.h"
#include "views/ViewContext.h"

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
        // Qt's text items ask every new owner of the clipboard whether it holds text, on this thread, to keep a
        // "can paste" flag that nothing here shows; a fix changes the owner several times, and a slow owner would
        // hold this thread up to five seconds a time: they are not told. A paste asks the owner itself.
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->blockSignals(true);
    }
    fonts.registerBundled(resourceFolder);
    // The module's qmldir sits at qrc:/Mendra/Ui; Qt 6.4 does not look in the resource root by itself.
    engine.addImportPath(QStringLiteral("qrc:/"));
    return ViewContext::attach(engine, resourceFolder, sink);
}

} // namespace mendra::UiEnvironment
