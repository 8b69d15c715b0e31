#pragma once
#include "words/FixStats.h"
#include "words/Streak.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

namespace mendra {

// The Home page's 28-day strip: its heading, the streak line, the bars' fill and timing, and what each bar
// and the whole row say.
namespace ActivityStrip {

// "Last 28 days".
QString eyebrow(qsizetype days);
// "No streak yet: fix something today", "1 day in a row", "12 days in a row".
QString streakLine(const Streak& streak);
// The kept rate's tooltip.
QString keptTooltip();

// The largest day count; 0 for no days.
qint64 peak(const std::vector<DayCount>& days);
// A bar's accent opacity, 0.35 + 0.65 × fixes / peak; nothing for a day without fixes (drawn in paperDeep).
std::optional<double> barOpacity(qint64 fixes, qint64 peak);
// When bar i of n starts to grow in the intro (0.05 ... 0.575), and how far it has grown at intro progress t.
double barStart(int index, int count);
double barProgress(int index, int count, double t);
// A bar is drawn scaled vertically by this about its bottom edge, at opacity e.
double barScale(double e);
// "Monday 14 Dec: 3 fixes", the date in `locale`.
QString barTooltip(const DayCount& day, const QLocale& locale);
// "5 of the last 28 days had a fix".
QString barsLabel(const std::vector<DayCount>& days);

} // namespace ActivityStrip
} // namespace mendra
