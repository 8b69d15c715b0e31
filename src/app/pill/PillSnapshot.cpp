/*
 * Lists named pill states and draws one of them off screen through the same model and panel
 * classes the live pill uses. render() sets up a new model and panel for each call, so neither the
 * result counter nor an earlier label carries over between samples.
 */
#include "pill/PillSnapshot.h"

#include "pill/PillModel.h"
#include "pill/PillPanel.h"
#include "views/ViewSnapshot.h"

namespace mendra::PillSnapshot {

QList<std::pair<QString, PillState>> sampleStates()
{
    // done-0, done-1 and done-3 cover the label's three forms: the title alone for a count of 0,
    // then the singular and the plural suffix.
    return {
        {QStringLiteral("working"), PillState::working()},
        {QStringLiteral("done-0"), PillState::done(0)},
        {QStringLiteral("done-1"), PillState::done(1)},
        {QStringLiteral("done-3"), PillState::done(3)},
        {QStringLiteral("pass-2"), PillState::passDone(2)},
        {QStringLiteral("pass-3"), PillState::passDone(3)},
        {QStringLiteral("tap-again"), PillState::doneTapAgain(2)},
        {QStringLiteral("copied-selection"), PillState::copiedBecause(CopyReason::selectionChanged)},
        {QStringLiteral("copied-formatting"), PillState::copiedBecause(CopyReason::formattingUnmappable)},
        {QStringLiteral("copied-clipboard"), PillState::copiedBecause(CopyReason::clipboardChanged)},
        {QStringLiteral("error"), PillState::error(QStringLiteral("Can't save your device key"))},
        {QStringLiteral("not-taken"),
         PillState::error(QStringLiteral("The app hasn't pasted yet. The fix is on your clipboard"))},
        {QStringLiteral("clipboard-not-saved"),
         PillState::error(QStringLiteral("Your clipboard couldn't be saved. Fix not copied"))},
        {QStringLiteral("fixed-unverified"), PillState::fixedUnverified()},
        {QStringLiteral("fixed-but-selected"), PillState::fixedButSelected()},
        {QStringLiteral("deepest"), PillState::deepest()},
        {QStringLiteral("checked-deeper"), PillState::checkedDeeper()},
        {QStringLiteral("too-short"), PillState::tooShort()},
        {QStringLiteral("read-back-failed"), PillState::readBackFailed()},
        {QStringLiteral("copied-for-paste"), PillState::copiedForPaste()},
        {QStringLiteral("no-changes"), PillState::noChanges()},
        {QStringLiteral("guarded"), PillState::guarded()},
        {QStringLiteral("nothing-selected"), PillState::nothingSelected()},
        {QStringLiteral("timed-out"), PillState::timedOut()},
        {QStringLiteral("cancelled"), PillState::cancelled()},
        {QStringLiteral("hidden"), PillState::hidden()},
    };
}

Snapshot render(QQmlEngine& engine, const PillState& state, const Pins& pins)
{
    // Must outlive the panel, whose view points to it; locals are destroyed in reverse order, so
    // the panel goes first.
    PillModel model;
    model.setReduceMotion(pins.reduceMotion);
    // Set after reduced motion, the order PillController::show() keeps, and before the panel is
    // made, so the view starts in this state. For the hidden sample the new model has had no
    // visible state, so there is no earlier label to draw.
    model.setState(state);
    // Copied so that the panel's callback holds its own value and no reference to pins.
    const bool composited = pins.composited;
    PillPanel panel(engine, model, {pins.settle, pins.dotsTime, [composited] { return composited; }});
    // No controller takes part, so nothing places the panel or starts a take-down timer; its size
    // comes from its own constructor.
    return ViewSnapshot::ofPanel(panel);
}

} // namespace mendra::PillSnapshot
