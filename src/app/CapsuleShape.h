#pragma once
#include <QColor>
#include <QQuickPaintedItem>
#include <QRegion>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// A capsule (a rounded rectangle with fully round ends) filled with `color` inside a `lineWidth` ring of
// `lineColor`. Without antialiasing its pixels are all opaque or all clear, and region() gives exactly them.
class CapsuleShape : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY changed)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)
    Q_PROPERTY(bool smooth READ smoothEdges WRITE setSmoothEdges NOTIFY changed)
public:
    explicit CapsuleShape(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QColor lineColor() const { return lineColor_; }
    void setLineColor(const QColor& color);
    qreal lineWidth() const { return lineWidth_; }
    void setLineWidth(qreal width);
    bool smoothEdges() const { return smooth_; }
    void setSmoothEdges(bool smooth);

    void paint(QPainter* painter) override;

    // The pixels a capsule filling `bounds` covers when drawn without antialiasing.
    static QRegion region(const QRect& bounds);

signals:
    void changed();

private:
    QColor color_{Qt::white};
    QColor lineColor_{Qt::transparent};
    qreal lineWidth_ = 0;
    bool smooth_ = true;
};

} // namespace mendra
