#pragma once
#include "setup/WordFlow.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// Sets its visible children (one word each) left to right at their implicit sizes and wraps them like words in a
// paragraph, never breaking or squeezing one; children of a line share its bottom edge. Its implicit width is
// everything on one line, its implicit height that of the lines at its width. Hidden children take no room.
class WordFlowItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(WordFlow)
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(qreal lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY lineSpacingChanged)
public:
    explicit WordFlowItem(QQuickItem* parent = nullptr);

    qreal spacing() const { return flow_.spacing; }
    void setSpacing(qreal spacing);
    qreal lineSpacing() const { return flow_.lineSpacing; }
    void setLineSpacing(qreal spacing);

    // The children it lays out, in order.
    QList<QQuickItem*> words() const;

signals:
    void spacingChanged();
    void lineSpacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // Synchronously, so that its implicit size is right as soon as a child changes.
    void relayout();
    void watch(QQuickItem* child);

    WordFlow flow_;
    bool laying_ = false;
};

} // namespace mendra
