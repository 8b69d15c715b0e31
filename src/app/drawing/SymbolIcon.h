/*
 * Holds the name, size, weight and colour of an icon as QML properties that share one notify
 * signal. A binding on one of them is therefore evaluated again when another changes.
 */
#pragma once
#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// A named symbol ("clock", "xmark", ...) as a font of `pointSize` would set it, in `color`, centred in the item.
class SymbolIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(qreal pointSize READ pointSize WRITE setPointSize NOTIFY changed)
    Q_PROPERTY(bool semibold READ semibold WRITE setSemibold NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
public:
    explicit SymbolIcon(QQuickItem* parent = nullptr);

    QString name() const { return name_; }
    void setName(const QString& name);
    qreal pointSize() const { return pointSize_; }
    void setPointSize(qreal size);
    bool semibold() const { return semibold_; }
    void setSemibold(bool semibold);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    // Draws within the item's actual size, which a layout may set apart from the implicit one.
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    // Common end of each setter: updates the implicit size, asks for a repaint and emits
    // changed().
    void refresh();

    QString name_;
    qreal pointSize_ = 13;
    bool semibold_ = false;
    QColor color_{Qt::black};
};

} // namespace mendra
