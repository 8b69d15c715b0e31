#include "windows/FloatingPanel.h"

#include "drawing/RoundedShape.h"
#include "views/ViewErrors.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegion>
#include <QSurfaceFormat>

namespace mendra {

FloatingPanel::FloatingPanel(QQmlEngine& engine, const Window& window)
    : QQuickView(&engine, nullptr), compositing_(window.compositing)
{
    // Override-redirect (bypass) keeps the window manager from focusing, decorating or stacking it under a
    // full-screen window, and puts it on every workspace; the tool-tip type names it so to compositors. Clicks on
    // it never activate it either: Qt asks for activation on a press only for windows that accept the focus.
    Qt::WindowFlags flags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint;
    if (!window.takesClicks)
        flags |= Qt::WindowTransparentForInput;
    setFlags(flags);
    setTitle(window.title);
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
    setResizeMode(QQuickView::SizeRootObjectToView);
    setInitialProperties(window.properties);
    setSource(QUrl(window.source));

    if (QQuickItem* root = rootObject())
        connect(root, SIGNAL(shapeBoundsChanged()), this, SLOT(updateMask()));
}

QString FloatingPanel::loadErrors() const
{
    return describeErrors(errors());
}

void FloatingPanel::orderFront()
{
    shaped_ = !(compositing_ && compositing_());
    if (QQuickItem* root = rootObject())
        root->setProperty("shaped", shaped_);
    if (!shaped_)
        setMask(QRegion());
    updateMask();
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
}

void FloatingPanel::updateMask()
{
    if (!shaped_ || !rootObject())
        return;
    const QRect bounds = rootObject()->property("shapeBounds").toRectF().toRect();
    if (bounds.isEmpty())
        return; // an empty mask would unshape the whole window
    // The shape draws without antialiasing here, so the cut takes exactly its pixels.
    setMask(RoundedShape::region(bounds, rootObject()->property("shapeRadius").toReal()));
}

} // namespace mendra
