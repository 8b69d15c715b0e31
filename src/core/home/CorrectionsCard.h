#pragma once
#include "words/CorrectionTally.h"

#include <QString>

namespace mendra {

// The Home card of the most common fixes: its texts, and when it offers Clear.
namespace CorrectionsCard {

QString title();
// Clear is offered while there is something to forget: rows, or a stored tally that cannot be read.
bool offersClear(bool hasRows, bool unreadable);
QString clearTooltip();
// What the card says without rows.
QString emptyText(bool unreadable);
// "teh to the, 3 times".
QString rowLabel(const CorrectionCount& row);
// "×3".
QString countText(qint64 count);

} // namespace CorrectionsCard
} // namespace mendra
