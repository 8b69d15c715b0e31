#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace mendra {

// Finds the selection of the focused text box on screen, so the pill can be shown next to it.
class CaretLocator {
public:
    virtual ~CaretLocator() = default;
    // The selection's rectangle in global screen coordinates (top-left origin, logical pixels), or nothing.
    virtual std::optional<QRect> selectionRect() = 0;
};

// Knows no caret: the pill goes to its fallback place.
class NoCaretLocator final : public CaretLocator {
public:
    std::optional<QRect> selectionRect() override { return std::nullopt; }
};

// One screen as the placement sees it: its whole frame and the part not taken by panels and docks.
struct ScreenArea {
    QRect frame;
    QRect available;
    bool operator==(const ScreenArea&) const = default;
};

// The first screen whose frame holds `pointer`, else the first screen; null without any.
const ScreenArea* screenUnder(QPoint pointer, const QList<ScreenArea>& screens);

namespace PillPlacement {

// The top-left corner for a pill of `size`: 8 below `near` (above it when there is no room), kept 8 inside the
// available area of the first screen that intersects it; without a rectangle, or when none of `screens` meets
// it, centred 48 above the bottom of the screen under `pointer` (else the first screen). `screens` lists the
// primary screen first; with no screen at all the origin is (0, 0).
QPoint origin(QSize size, std::optional<QRect> near, const QList<ScreenArea>& screens, QPoint pointer);

} // namespace PillPlacement
} // namespace mendra
