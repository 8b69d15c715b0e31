#pragma once
#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QRegion>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// A rounded rectangle of corner `radius` (negative: a capsule, with fully round ends) filled with `color` inside a
// `lineWidth` ring of `lineColor` that lies inside its edge. Without antialiasing its pixels are all opaque or all
// clear, and region() gives exactly them. As a containment mask it holds only the points inside its shape.
class RoundedShape : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY changed)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)
    Q_PROPERTY(bool smooth READ smoothEdges WRITE setSmoothEdges NOTIFY changed)
public:
    explicit RoundedShape(QQuickItem* parent = nullptr);

    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QColor lineColor() const { return lineColor_; }
    void setLineColor(const QColor& color);
    qreal lineWidth() const { return lineWidth_; }
    void setLineWidth(qreal width);
    bool smoothEdges() const { return smooth_; }
    void setSmoothEdges(bool smooth);

    void paint(QPainter* painter) override;
    bool contains(const QPointF& point) const override;

    // The outline of the shape filling `r`.
    static QPainterPath outline(const QRectF& r, qreal radius);
    // The pixels the shape filling `bounds` covers when drawn without antialiasing.
    static QRegion region(const QRect& bounds, qreal radius);

signals:
    void changed();

private:
    void set(auto& field, const auto& value);

    qreal radius_ = -1;
    QColor color_{Qt::white};
    QColor lineColor_{Qt::transparent};
    qreal lineWidth_ = 0;
    bool smooth_ = true;
};

} // namespace mendra
