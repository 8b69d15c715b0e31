/*
 * Lays out child items in a row and repeats the layout when children come or go, or when a child's
 * implicit size or letter width changes. LetterRow::place() computes the positions from sizes and
 * shares; relayout() gathers its input and applies its result.
 */
#include "drawing/LetterRowItem.h"

#include "shell/FixResolve.h"

#include <QtQml/qqml.h>

#include <cmath>

namespace mendra {

void LetterRowAttached::setLetterWidth(qreal width)
{
    if (width == letterWidth_)
        return;
    letterWidth_ = width;
    emit letterWidthChanged();
}

LetterRowItem::LetterRowItem(QQuickItem* parent) : QQuickItem(parent) {}

LetterRowAttached* LetterRowItem::qmlAttachedProperties(QObject* object)
{
    return new LetterRowAttached(object);
}

void LetterRowItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    // Only an added child is watched, and before the layout, so later changes to it lead back to
    // relayout().
    if (change == ItemChildAddedChange)
        watch(value.item);
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange)
        relayout();
    QQuickItem::itemChange(change, value);
}

void LetterRowItem::watch(QQuickItem* child)
{
    connect(child, &QQuickItem::implicitWidthChanged, this, &LetterRowItem::relayout);
    connect(child, &QQuickItem::implicitHeightChanged, this, &LetterRowItem::relayout);
    // Passing true creates the attached object if the child has none yet, so there is something to
    // connect to when its width is set later.
    if (auto* attached = qobject_cast<LetterRowAttached*>(qmlAttachedPropertiesObject<LetterRowItem>(child, true)))
        connect(attached, &LetterRowAttached::letterWidthChanged, this, &LetterRowItem::relayout);
}

void LetterRowItem::relayout()
{
    const QList<QQuickItem*> children = childItems();
    QList<QSizeF> natural;
    QList<double> widths;
    for (QQuickItem* child : children) {
        natural.append({child->implicitWidth(), child->implicitHeight()});
        // Here false only looks the object up; a child without one counts as taking its full
        // width, 1.0.
        const auto* attached =
            qobject_cast<LetterRowAttached*>(qmlAttachedPropertiesObject<LetterRowItem>(child, false));
        widths.append(attached ? attached->letterWidth() : 1.0);
    }
    // Both lists hold one entry per child in child order, which lets the loop below use one index
    // for children, sizes and origins.
    const LetterRow::Placement placement = LetterRow::place(natural, widths);
    for (qsizetype i = 0; i < children.size(); ++i) {
        children[i]->setSize(natural[i]);
        // On whole points: the software renderer leaves clear pixels beside opaque lines that end at fractions.
        children[i]->setPosition(QPointF(std::round(placement.origins[i].x()), placement.origins[i].y()));
    }
    setImplicitSize(placement.size.width(), placement.size.height());
}

} // namespace mendra
