/*
 * Arranges visible child items as wrapped lines and derives the item's own implicit size from
 * them. New spacings, added or removed children, a child's new implicit size or visibility, and a
 * new width lead to relayout(), which measures the words, has flow_ compute their corners, and
 * writes sizes and positions back. laying_ keeps signals raised during a pass from starting
 * another inside it.
 */
#include "drawing/WordFlowItem.h"

namespace mendra {

WordFlowItem::WordFlowItem(QQuickItem* parent) : QQuickItem(parent) {}

void WordFlowItem::setSpacing(qreal spacing)
{
    if (spacing == flow_.spacing)
        return;
    flow_.spacing = spacing;
    emit spacingChanged();
    relayout();
}

void WordFlowItem::setLineSpacing(qreal spacing)
{
    if (spacing == flow_.lineSpacing)
        return;
    flow_.lineSpacing = spacing;
    emit lineSpacingChanged();
    relayout();
}

QList<QQuickItem*> WordFlowItem::words() const
{
    QList<QQuickItem*> words;
    for (QQuickItem* child : childItems()) {
        // A repeater making the words is a child too, but no word.
        if (child->isVisible() && !child->inherits("QQuickRepeater"))
            words.append(child);
    }
    return words;
}

void WordFlowItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemChildAddedChange)
        watch(value.item);
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange)
        relayout();
    QQuickItem::itemChange(change, value);
}

void WordFlowItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Height is ignored: it doesn't affect wrapping, and relayout() changes it through the
    // implicit height.
    if (newGeometry.width() != oldGeometry.width())
        relayout();
}

void WordFlowItem::watch(QQuickItem* child)
{
    // Implicit sizes are watched, not actual ones, because relayout() sets the actual size itself.
    connect(child, &QQuickItem::implicitWidthChanged, this, &WordFlowItem::relayout);
    connect(child, &QQuickItem::implicitHeightChanged, this, &WordFlowItem::relayout);
    connect(child, &QQuickItem::visibleChanged, this, &WordFlowItem::relayout);
}

void WordFlowItem::relayout()
{
    // Setting the implicit size can change the width, which lays out again.
    if (laying_)
        return;
    laying_ = true;
    const QList<QQuickItem*> children = words();
    QList<QSizeF> sizes;
    for (QQuickItem* child : children)
        sizes.append({child->implicitWidth(), child->implicitHeight()});
    const double oneLine = flow_.sizeThatFits(std::nullopt, sizes).width();
    setImplicitWidth(oneLine);
    // With a one-line width of 300, a width() of 0 places the words at 300, while a width() of 120
    // wraps them at 120.
    const double wide = width() > 0 ? width() : oneLine;
    const QList<QPointF> corners = flow_.place(QRectF(0, 0, wide, 0), sizes);
    for (qsizetype i = 0; i < children.size(); ++i) {
        children[i]->setSize(sizes[i]);
        children[i]->setPosition(corners[i]);
    }
    setImplicitHeight(flow_.sizeThatFits(wide, sizes).height());
    // Must be cleared before the check below, or the repeated call would return at once.
    laying_ = false;
    // A width that followed the new implicit width is laid out with it.
    if (width() != wide && width() > 0)
        relayout();
}

} // namespace mendra
