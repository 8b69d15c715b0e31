#pragma once
#include "words/IsoCalendar.h"

#include <QDateTime>
#include <QString>

namespace mendra {

// The Home page's own texts and figures: the week label, the large numbers and their labels, the footer.
namespace HomeView {

// The intro plays once over this many seconds; the figures finish counting at this share of it.
inline constexpr double introSeconds = 1.08;
inline constexpr double figuresShare = 0.75;

// "Week 7": the ISO week number of `day` in `calendar`, without the year.
QString weekLabel(const QDateTime& day, const IsoCalendar& calendar);

// A large figure: digit groups separated by a full stop whatever the user's locale ("12.345").
QString grouped(qint64 value);

// One figure of the row as drawn at count-up progress p: the value counted up so far, and the label and the
// spoken number that always follow the final count.
struct Figure {
    QString value;
    QString label;
    QString spoken;
    // What assistive technology reads: the final number and the label.
    QString accessibleLabel() const { return spoken + QLatin1Char(' ') + label; }
    bool operator==(const Figure&) const = default;
};
enum class FigureKind { fixes, wordsCorrected };
Figure figure(FigureKind kind, qint64 count, double progress);
// count × progress (progress clamped to 0...1), rounded half away from zero.
qint64 countedUp(qint64 count, double progress);
// The figures' progress at intro progress t: eased, complete at t = figuresShare.
double figuresProgress(double t);

// The footer's privacy note.
QString footer();
// The copy button's label.
QString copyLabel(bool copied);

} // namespace HomeView
} // namespace mendra
