/*
 * Drives one pill surface from the states it is given. show() updates the model, then either
 * places and raises the surface, leaves it where it stands, or starts the timer that takes it
 * down. The position is worked out only when the pill comes up, so a moving caret doesn't drag a
 * visible pill along.
 */
#include "pill/PillController.h"

#include "capture/CaretLocator.h"
#include "shell/ReduceMotionSetting.h"
#include "windows/ScreenAreas.h"

#include <QCursor>

namespace mendra {

PillController::PillController(CaretLocator& caret, const ReduceMotionSetting& motion, SurfaceFactory makeSurface,
                               QObject* parent)
    : QObject(parent), caret_(caret), motion_(motion), makeSurface_(std::move(makeSurface))
{
    hideWork_.setSingleShot(true);
    connect(&hideWork_, &QTimer::timeout, this, [this] {
        if (surface_ && model_.state().kind() == PillState::Kind::hidden)
            surface_->orderOut();
    });
}

PillController::~PillController() = default;

void PillController::show(const PillState& state)
{
    hideWork_.stop();
    // Read before setState() below overwrites it.
    const bool wasHidden = model_.state().kind() == PillState::Kind::hidden;

    // The view animates the change with the pill spring, or not at all under reduced motion.
    model_.setReduceMotion(motion_.reduceMotion());
    model_.setState(state);

    if (!surface_)
        surface_ = makeSurface_(model_);

    if (state.kind() == PillState::Kind::hidden) {
        // Under reduced motion there is no fade to wait for, so the surface goes as soon as the
        // event loop runs the timer.
        hideWork_.start(motion_.reduceMotion() ? 0 : takeDownDelayMs);
        return;
    }
    // Going from working to done leaves the pill in place. After hidden it is placed anew, even if
    // the surface is still up because the timer hadn't fired.
    if (!wasHidden && surface_->isShown())
        return;
    surface_->setFrame(QRect(origin(), panelSize));
    surface_->orderFront();
}

QPoint PillController::origin()
{
    std::optional<QRect> near = anchor ? anchor() : std::nullopt;
    // The caret is asked only when no anchor is set or the anchor has no rectangle to give.
    if (!near)
        near = caret_.selectionRect();
    return PillPlacement::origin(panelSize, near, screenAreas(), QCursor::pos());
}

} // namespace mendra
