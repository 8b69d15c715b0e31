/*
 * Pure functions that work out the card's words, its animation values and its place on screen from
 * their arguments alone, so nothing is kept between calls. rowProgress turns the progress of the
 * whole run into one row's own progress, and rowFrame turns that into the values the row is drawn
 * with.
 */
#include "shell/KeepHUDLayout.h"

#include "shell/Motion.h"

#include <algorithm>
#include <cmath>

namespace mendra::KeepHUDLayout {

namespace {

// Each row starts this share of the run after the row above it.
constexpr double stagger = 0.12;

double clamp01(double x)
{
    // std::clamp hands not-a-number straight through, so it is caught first and counts as the
    // start.
    return std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 1.0);
}

} // namespace

QString title(bool hasChanges)
{
    return hasChanges ? QStringLiteral("Changed") : QStringLiteral("Dictionary");
}

int visibleRows(qsizetype changes)
{
    // Clamped while still a qsizetype, so a huge count cannot overflow the int.
    return int(std::clamp<qsizetype>(changes, 0, maxRows));
}

std::optional<QString> moreLine(qsizetype changes)
{
    if (changes <= maxRows)
        return std::nullopt;
    return QStringLiteral("and ") + QString::number(changes - maxRows) + QStringLiteral(" more");
}

QString keepHint(const QString& original)
{
    return QStringLiteral("Puts back ") + original + QStringLiteral(" and adds it to your dictionary");
}

ControlStyles::Button keepButton()
{
    return {.fontSize = 12, .weight = ControlStyles::Weight::medium, .text = BrandColor::ink, .hPadding = 8,
            .vPadding = 4, .capsule = true, .face = BrandColor::paperDeep, .pressedFace = BrandColor::paperDeep};
}

double runSeconds(int rows)
{
    return 0.9 + 0.108 * std::max(rows - 1, 0);
}

double rowProgress(double x, int i, int n)
{
    // With three rows the divisor is 0.76: row 2 waits until x is 0.24 and ends at x = 1. The
    // divisor stays above zero up to nine rows, well over maxRows.
    return clamp01((x - stagger * i) / (1 - stagger * std::max(n - 1, 0)));
}

RowFrame rowFrame(double p)
{
    // Motion::curve clamps its own input, so the arrow needs no clamp01.
    const double arrow = Motion::curve((p - 0.2) * 4);
    return {clamp01(p / 0.35), arrow, -4 * (1 - arrow), clamp01((p - 0.3) / 0.7)};
}

std::pair<double, double> wordWidths(double struck, double fixed, double room)
{
    room = std::max(room, 0.0);
    if (struck + fixed <= room)
        return {struck, fixed};
    // Struck 40, fixed 200 and room 160 give 40 and 120; two words both wider than 80 get 80 each.
    const double half = room / 2;
    if (struck <= fixed) {
        const double s = std::min(struck, half);
        return {s, room - s};
    }
    const double f = std::min(fixed, half);
    return {room - f, f};
}

std::optional<QPoint> origin(QSize panel, const QList<ScreenArea>& screens, QPoint pointer)
{
    const ScreenArea* screen = screenUnder(pointer, screens);
    if (!screen)
        return std::nullopt;
    const QRect& v = screen->available;
    // x + width is the true edge; QRect::right() lies one pixel short of it.
    return QPoint(v.x() + v.width() - panel.width() - screenMargin, v.y() + screenMargin);
}

} // namespace mendra::KeepHUDLayout
