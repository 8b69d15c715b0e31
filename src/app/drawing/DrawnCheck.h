#pragma once
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// The check mark drawn by a pen up to `progress` (0 nothing, 1 the whole mark), stroked 1.6 wide with round caps
// and joins in `color`, scaled to the item.
class DrawnCheck : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
public:
    static constexpr qreal lineWidth = 1.6;

    explicit DrawnCheck(QQuickItem* parent = nullptr);

    qreal progress() const { return progress_; }
    void setProgress(qreal progress);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    qreal progress_ = 1;
    QColor color_{Qt::black};
};

} // namespace mendra
