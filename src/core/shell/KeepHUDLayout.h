#pragma once
#include "capture/CaretLocator.h"
#include "shell/ControlStyles.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

// What the "Keep mine" card shows and when: its title, how many changes get a row, the rows' staggered run, where
// the card goes on screen and how long it stays.
namespace mendra::KeepHUDLayout {

// The card hides this long after it was shown, after the pointer left it, or after the last Keep.
inline constexpr int hideDelayMs = 7000;
// Changes after the third get no row.
inline constexpr int maxRows = 3;

// The panel's size before its first fit, and its margins.
inline constexpr QSize initialPanelSize{324, 100};
// From the top and right edges of the screen's available area to the panel.
inline constexpr int screenMargin = 8;
// Around the card inside the panel (room for its shadow), and inside the card around its content.
inline constexpr int outerPadding = 12;
inline constexpr int innerPadding = 12;
inline constexpr int cardWidth = 300;
inline constexpr int contentWidth = cardWidth - 2 * innerPadding;
inline constexpr int cornerRadius = 12;
inline constexpr int spacing = 8;
// The least room between a row's words and its button.
inline constexpr int rowGap = 12;

// "Changed" over rows of changes, "Dictionary" over a note alone; shown upper-case.
QString title(bool hasChanges);
int visibleRows(qsizetype changes);
// "and 2 more" when changes are left without a row.
std::optional<QString> moreLine(qsizetype changes);
// The accessibility hint of a row's button.
QString keepHint(const QString& original);
// The row's "Keep mine" button: a small paper capsule.
ControlStyles::Button keepButton();

// The rows' run: 0.9 s for one row, 0.108 s more for each further one.
double runSeconds(int rows);
// Row i of n at the run's progress x: every row takes the same share of the run, starting 0.12 of it after the
// row above, so the last row ends with the run.
double rowProgress(double x, int i, int n);

// One row at its own progress p.
struct RowFrame {
    double strike = 0;      // the user's word's strike line
    double arrowOpacity = 0; // the arrow fades and slides in while p goes from 0.2 to 0.45
    double arrowOffsetX = 0; // points, negative: left of its place
    double resolve = 0;      // the fixed word's resolve
    bool operator==(const RowFrame&) const = default;
};
RowFrame rowFrame(double p);

// How wide the user's word and the fixed word may be drawn when a row leaves `room` for both: each keeps its
// natural width when both fit; else the narrower keeps its own up to half the room and the other takes the rest.
std::pair<double, double> wordWidths(double struck, double fixed, double room);

// The panel's top-left corner: at the top right of the available area of the screen under the pointer (else the
// first screen), `screenMargin` from its edges. Nothing without any screen.
std::optional<QPoint> origin(QSize panel, const QList<ScreenArea>& screens, QPoint pointer);

} // namespace mendra::KeepHUDLayout
