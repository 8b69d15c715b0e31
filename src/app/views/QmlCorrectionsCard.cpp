/*
 * Passes the card's texts, and whether it offers to clear, from CorrectionsCard to QML, unpacking
 * a row's map where a rule needs one.
 */
#include "views/QmlCorrectionsCard.h"

#include "home/CorrectionsCard.h"

namespace mendra {

QString QmlCorrectionsCard::title() { return CorrectionsCard::title(); }

bool QmlCorrectionsCard::offersClear(bool hasRows, bool unreadable)
{
    return CorrectionsCard::offersClear(hasRows, unreadable);
}

QString QmlCorrectionsCard::clearTooltip() { return CorrectionsCard::clearTooltip(); }
QString QmlCorrectionsCard::emptyText(bool unreadable) { return CorrectionsCard::emptyText(unreadable); }

QString QmlCorrectionsCard::rowLabel(const QVariantMap& row)
{
    // The values fill the struct by position, so their order matters. A missing key gives an empty
    // text or a count of 0 without an error.
    return CorrectionsCard::rowLabel({row.value(QStringLiteral("original")).toString(),
                                      row.value(QStringLiteral("fixed")).toString(),
                                      row.value(QStringLiteral("count")).toLongLong()});
}

QString QmlCorrectionsCard::countText(qint64 count) { return CorrectionsCard::countText(count); }

} // namespace mendra
