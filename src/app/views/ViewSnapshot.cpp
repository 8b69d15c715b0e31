/*
 * Renders a view to an image and collects its readable text and load errors in one Snapshot. A
 * floating panel is grabbed in its own window, while a piece of QML is compiled, put into a
 * temporary window and sized to its content first. Both ways share grab(), which runs the event
 * loop while it waits, so other pending events are handled during the call.
 */
#include "views/ViewSnapshot.h"

#include "windows/FloatingPanel.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSurfaceFormat>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace mendra::ViewSnapshot {

namespace {

// Multiplies the opacities from the item up to its topmost parent, since a faint parent fades its
// children too: 0.8 inside 0.6 gives 0.48, which readableText() leaves out.
double shownOpacity(const QQuickItem* item)
{
    double opacity = 1;
    for (; item; item = item->parentItem()) {
        if (!item->isVisible())
            return 0;
        opacity *= item->opacity();
    }
    return opacity;
}

} // namespace

QImage grab(QQuickWindow& window)
{
    window.show();
    QElapsedTimer waited;
    waited.start();
    // Exposure arrives as an event, so events are processed in slices of up to 20 ms. After five
    // seconds the grab goes ahead regardless.
    while (!window.isExposed() && waited.elapsed() < 5000)
        QGuiApplication::processEvents(QEventLoop::AllEvents, 20);
    QImage image = window.grabWindow();
    // The software renderer hands back its ARGB backing store labelled RGB32.
    if (image.format() == QImage::Format_RGB32)
        image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

QString readableText(QQuickItem* root)
{
    struct Found {
        QPointF at;
        double height;
        QString text;
    };
    std::vector<Found> texts;
    std::vector<QQuickItem*> pending{root};
    while (!pending.empty()) {
        QQuickItem* item = pending.back();
        pending.pop_back();
        for (QQuickItem* child : item->childItems())
            pending.push_back(child);
        // Text items are known by class name, as QQuickText is not a public class; inherits()
        // accepts types derived from it as well.
        if (!item->inherits("QQuickText"))
            continue;
        const QString text = item->property("text").toString();
        if (text.isEmpty() || shownOpacity(item) < 0.5)
            continue;
        texts.push_back({item->mapToItem(root, QPointF(0, 0)), item->height(), text});
    }
    // Texts whose tops lie within half a line of each other read as one line.
    std::stable_sort(texts.begin(), texts.end(), [](const Found& a, const Found& b) {
        const double line = std::max(1.0, std::min(a.height, b.height) / 2);
        if (std::abs(a.at.y() - b.at.y()) >= line)
            return a.at.y() < b.at.y();
        return a.at.x() < b.at.x();
    });
    QString joined;
    for (const Found& found : texts)
        joined += found.text;
    return joined;
}

Snapshot ofPanel(FloatingPanel& panel)
{
    Snapshot snapshot;
    snapshot.errors = panel.loadErrors();
    // A panel without a root object is never shown: the snapshot carries the errors and a null
    // image.
    if (!panel.rootObject())
        return snapshot;
    panel.resize(panel.fittingSize());
    panel.orderFront();
    snapshot.image = grab(panel);
    snapshot.label = readableText(panel.rootObject());
    panel.orderOut();
    return snapshot;
}

Snapshot renderQml(QQmlEngine& engine, const QString& qml, const QVariantMap& properties, int margin,
                   QColor background)
{
    Snapshot snapshot;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Mendra.Ui\n" + qml.toUtf8(), QUrl(QStringLiteral("qrc:/snapshot.qml")));
    if (!component.isReady()) {
        snapshot.errors = component.errorString();
        return snapshot;
    }
    std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
    auto* item = qobject_cast<QQuickItem*>(object.get());
    if (!item) {
        snapshot.errors = component.errorString();
        // A type that is created without error but is no QQuickItem, such as QtObject, leaves no
        // error string, so one is supplied.
        if (snapshot.errors.isEmpty())
            snapshot.errors = QStringLiteral("not a visual item");
        return snapshot;
    }
    QQuickWindow window;
    QSurfaceFormat format = window.format();
    // The alpha channel has to be requested before the window is first shown, when its platform
    // surface is created.
    format.setAlphaBufferSize(8);
    window.setFormat(format);
    window.setColor(background.isValid() ? background : QColor(Qt::transparent));
    item->setParentItem(window.contentItem());
    item->setPosition(QPointF(margin, margin));
    // Sizes the window and tells whether that changed it. A positive width or height wins over the
    // implicit one, and fractions round up: 100.2 by 40 with a margin of 16 gives 133 by 72.
    const auto fit = [&] {
        const QSizeF size(item->width() > 0 ? item->width() : item->implicitWidth(),
                          item->height() > 0 ? item->height() : item->implicitHeight());
        const QSize outer(int(std::ceil(size.width())) + 2 * margin, int(std::ceil(size.height())) + 2 * margin);
        const bool changed = outer != window.size();
        window.resize(outer);
        return changed;
    };
    fit();
    snapshot.image = grab(window);
    // Positioners lay out when the window first polishes its items: a view sized by one is measured again.
    if (fit())
        snapshot.image = grab(window);
    snapshot.label = readableText(item);
    // `object` owns the item, the window does not. The window is destroyed first, being declared
    // later, so the item is taken out of it beforehand.
    item->setParentItem(nullptr);
    return snapshot;
}

} // namespace mendra::ViewSnapshot
