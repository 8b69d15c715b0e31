#pragma once
#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// The blurred shadow of a rounded rectangle of shapeWidth x shapeHeight, drawn without shader effects so that
// every Qt Quick backend (the software one included) renders it the same. Centre the item on the shape: it is
// larger than the shape by the blur's reach and the offset on every side.
class SoftShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal shapeWidth READ shapeWidth WRITE setShapeWidth NOTIFY changed)
    Q_PROPERTY(qreal shapeHeight READ shapeHeight WRITE setShapeHeight NOTIFY changed)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)
    // The blur radius in points; the Gaussian's sigma is half of it.
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY changed)
    Q_PROPERTY(qreal offsetX READ offsetX WRITE setOffsetX NOTIFY changed)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
public:
    explicit SoftShadow(QQuickItem* parent = nullptr);

    qreal shapeWidth() const { return shapeWidth_; }
    void setShapeWidth(qreal v) { set(shapeWidth_, v); }
    qreal shapeHeight() const { return shapeHeight_; }
    void setShapeHeight(qreal v) { set(shapeHeight_, v); }
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal v) { set(cornerRadius_, v); }
    qreal blur() const { return blur_; }
    void setBlur(qreal v) { set(blur_, v); }
    qreal offsetX() const { return offsetX_; }
    void setOffsetX(qreal v) { set(offsetX_, v); }
    qreal offsetY() const { return offsetY_; }
    void setOffsetY(qreal v) { set(offsetY_, v); }
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

    // The shadow as an image of the item's size times `scale`, alpha from the blurred shape times the colour's.
    QImage render(qreal scale) const;

signals:
    void changed();

private:
    void set(qreal& field, qreal value);
    void refresh();
    qreal margin() const;

    qreal shapeWidth_ = 0;
    qreal shapeHeight_ = 0;
    qreal cornerRadius_ = 0;
    qreal blur_ = 0;
    qreal offsetX_ = 0;
    qreal offsetY_ = 0;
    QColor color_{Qt::black};
    mutable QImage cache_;
    mutable qreal cacheScale_ = 0;
};

} // namespace mendra
