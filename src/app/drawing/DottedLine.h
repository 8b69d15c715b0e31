#pragma once
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// A horizontal line of square dots across the item, each `thickness` wide with as much space after it: the
// underline that marks a typo.
class DottedLine : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal thickness READ thickness WRITE setThickness NOTIFY changed)
public:
    explicit DottedLine(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal thickness() const { return thickness_; }
    void setThickness(qreal thickness);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QColor color_{Qt::black};
    qreal thickness_ = 1;
};

} // namespace mendra
