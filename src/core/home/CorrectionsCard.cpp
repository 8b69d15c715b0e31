#include "home/CorrectionsCard.h"

namespace mendra::CorrectionsCard {

QString title()
{
    return QStringLiteral("Your most common fixes");
}

bool offersClear(bool hasRows, bool unreadable)
{
    return hasRows || unreadable;
}

QString clearTooltip()
{
    return QStringLiteral("Forget these pairs. They are kept on this computer only.");
}

QString emptyText(bool unreadable)
{
    if (unreadable)
        return QStringLiteral("Couldn't read your saved fixes. They are kept as they are; new fixes start a fresh "
                              "list.");
    return QStringLiteral("Nothing yet. The words you fix most will collect here, counted on this computer.");
}

QString rowLabel(const CorrectionCount& row)
{
    return QStringLiteral("%1 to %2, %3 times").arg(row.original, row.fixed).arg(row.count);
}

QString countText(qint64 count)
{
    return QStringLiteral("\u00D7%1").arg(count);
}

} // namespace mendra::CorrectionsCard
