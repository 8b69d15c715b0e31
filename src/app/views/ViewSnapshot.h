#pragma once
#include <QColor>
#include <QImage>
#include <QString>
#include <QVariantMap>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// Views drawn off screen, for the renderer of views, its tests and the docs.
namespace mendra {
class FloatingPanel;
}

namespace mendra::ViewSnapshot {

struct Snapshot {
    QImage image;
    // The texts one can read on it, left to right and top to bottom, joined.
    QString label;
    // The view's load errors; empty when it loaded.
    QString errors;
};

// Shows `window`, waits until it is exposed and grabs it (with its alpha channel).
QImage grab(QQuickWindow& window);

// The texts under `root` that are mostly opaque, line by line from the top, left to right within a line, joined.
QString readableText(QQuickItem* root);

// The floating panel at the size its content asks for, shown, grabbed and taken down again.
Snapshot ofPanel(FloatingPanel& panel);

// Draws `qml` (an object declaration of the Mendra.Ui module, QtQuick imported) in a window of its implicit size
// plus `margin` on every side, over `background` (transparent when invalid). `properties` are set on the object.
Snapshot renderQml(QQmlEngine& engine, const QString& qml, const QVariantMap& properties = {}, int margin = 16,
                   QColor background = QColor());

} // namespace mendra::ViewSnapshot
