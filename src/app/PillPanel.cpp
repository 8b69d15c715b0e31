#include "PillPanel.h"

#include "CapsuleShape.h"
#include "PillModel.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegion>
#include <QSurfaceFormat>

namespace mendra {

PillPanel::PillPanel(QQmlEngine& engine, PillModel& model, Options options)
    : QQuickView(&engine, nullptr), options_(std::move(options))
{
    // Override-redirect (bypass) keeps the window manager from focusing, decorating or stacking it under a
    // full-screen window, and puts it on every workspace; the tool-tip type names it so to compositors.
    setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
             Qt::WindowTransparentForInput | Qt::X11BypassWindowManagerHint);
    setTitle(QStringLiteral("Corvane pill"));
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
    setResizeMode(QQuickView::SizeRootObjectToView);
    resize(444, 44);
    setMinimumSize(QSize(444, 44));
    setMaximumSize(QSize(444, 44));

    QVariantMap initial{{QStringLiteral("model"), QVariant::fromValue(&model)}};
    if (options_.settle)
        initial.insert(QStringLiteral("settle"), *options_.settle);
    if (options_.dotsTime)
        initial.insert(QStringLiteral("dotsTime"), *options_.dotsTime);
    setInitialProperties(initial);
    setSource(QUrl(QStringLiteral("qrc:/Mendra/Ui/qml/Pill/PillView.qml")));

    if (QQuickItem* root = rootObject())
        connect(root, SIGNAL(capsuleBoundsChanged()), this, SLOT(updateMask()));
}

QString PillPanel::loadErrors() const
{
    QStringList lines;
    for (const QQmlError& e : errors())
        lines << e.toString();
    return lines.join(QLatin1Char('\n'));
}

void PillPanel::orderFront()
{
    shaped_ = !(options_.compositing && options_.compositing());
    if (QQuickItem* root = rootObject())
        root->setProperty("shaped", shaped_);
    if (!shaped_)
        setMask(QRegion());
    updateMask();
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
}

void PillPanel::updateMask()
{
    if (!shaped_ || !rootObject())
        return;
    const QRect bounds = rootObject()->property("capsuleBounds").toRectF().toRect();
    if (bounds.isEmpty())
        return; // an empty mask would unshape the whole window
    // The capsule draws without antialiasing here, so the cut takes exactly its pixels.
    setMask(CapsuleShape::region(bounds));
}

} // namespace mendra
