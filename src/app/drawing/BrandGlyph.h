#pragma once
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// The product's mark as a one-colour glyph filling a square of `size`, in `color` (the surroundings' foreground).
class BrandGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit BrandGlyph(QQuickItem* parent = nullptr);

    qreal size() const { return size_; }
    void setSize(qreal size);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void sizeChanged();
    void colorChanged();

private:
    qreal size_ = 16;
    QColor color_{Qt::black};
};

} // namespace mendra
