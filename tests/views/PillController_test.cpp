/*
 * Runs the pill's controller against a fake surface that records frames, fronts and outs, with the
 * caret and motion setting under the test's control. Time is real here: the tests wait on the
 * event loop for the delayed take-down, so they depend on takeDownDelayMs. Tests of placement use
 * the machine's own screens and pointer and work out the expected corner with PillPlacement, so
 * they check which rectangle the controller chose, not the geometry itself.
 */
#include "fakes/FakePanelSurface.h"
#include "pill/PillController.h"
#include "windows/ScreenAreas.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QSignalSpy>
#include <QTest>

using namespace mendra;

namespace {

class PillControllerTest : public ::testing::Test {
protected:
    PillController controller{caret, motion, [this](PillModel&) {
                                  ++made;
                                  // The controller owns the surface; the fixture's pointer only
                                  // watches it, and is null until the first show() makes the
                                  // panel.
                                  auto s = std::make_unique<fakes::FakePanelSurface>();
                                  surface = s.get();
                                  return s;
                              }};
    fakes::FixedCaretLocator caret;
    fakes::FixedReduceMotionSetting motion;
    fakes::FakePanelSurface* surface = nullptr;
    int made = 0;
};

// Screens and pointer are read at the moment of the call. Without a rectangle the result follows
// the pointer, so it must not move between the showing and the check.
QPoint placedNear(std::optional<QRect> rect)
{
    return PillPlacement::origin(PillController::panelSize, rect, screenAreas(), QCursor::pos());
}

} // namespace

TEST_F(PillControllerTest, AFirstHiddenMakesThePanelButNeverShowsIt)
{
    controller.show(PillState::hidden());
    ASSERT_EQ(made, 1);
    EXPECT_EQ(surface->fronts, 0);
    EXPECT_TRUE(surface->frames.isEmpty());
    // Waits past the take-down delay, to catch a panel that appears late.
    QTest::qWait(PillController::takeDownDelayMs + 100);
    EXPECT_FALSE(surface->shown);
    EXPECT_EQ(controller.model().result(), 0);
}

TEST_F(PillControllerTest, AVisiblePillChangesInPlace)
{
    controller.show(PillState::working());
    controller.show(PillState::done(3));
    EXPECT_EQ(made, 1);
    // A single frame and a single front for two states: a visible pill is neither moved nor raised
    // again.
    EXPECT_EQ(surface->frames.size(), 1);
    EXPECT_EQ(surface->fronts, 1);
    EXPECT_EQ(controller.model().title(), "3 fixes");
    EXPECT_EQ(controller.model().count(), 3);
    // Counts outcomes, not states: working() added nothing, done(3) made it 1.
    EXPECT_EQ(controller.model().result(), 1);
}

TEST_F(PillControllerTest, TheSameOutcomeTwiceReplaysItsAnimation)
{
    QSignalSpy changes(&controller.model(), &PillModel::stateChanged);
    controller.show(PillState::done(1));
    controller.show(PillState::done(1));
    // The signal comes even though the second state equals the first; skipping equal states would
    // lose the replay.
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(controller.model().result(), 2);
    controller.show(PillState::working());
    controller.show(PillState::hidden());
    EXPECT_EQ(controller.model().result(), 2);
}

TEST_F(PillControllerTest, HiddenTakesThePanelDownOnceTheCapsuleHasFaded)
{
    controller.show(PillState::error("x"));
    controller.show(PillState::hidden());
    QTest::qWait(PillController::takeDownDelayMs / 2);
    // Halfway through the delay the panel must still be up, or the fade would be cut off.
    EXPECT_TRUE(surface->shown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !surface->shown; }, 1000));
    EXPECT_EQ(surface->outs, 1);
}

TEST_F(PillControllerTest, AStateWithinTheDelayCancelsTheTakeDownAndPlacesThePillAgain)
{
    caret.rect = QRect(100, 100, 40, 16);
    controller.show(PillState::working());
    controller.show(PillState::hidden());
    // Short enough to fall within the take-down delay; the test makes no sense if that delay drops
    // to 100 ms or less.
    QTest::qWait(100);
    caret.rect = QRect(200, 300, 40, 16);
    controller.show(PillState::error("Can't save your device key"));
    // A second frame, unlike a change between two visible states: after hidden() the pill is
    // placed anew, at the caret's new position.
    ASSERT_EQ(surface->frames.size(), 2);
    EXPECT_EQ(surface->frames[1].topLeft(), placedNear(caret.rect));
    EXPECT_EQ(surface->fronts, 2);
    // Longer than the whole delay, so a take-down that had not been cancelled would have run.
    QTest::qWait(PillController::takeDownDelayMs + 150);
    EXPECT_EQ(surface->outs, 0);
    EXPECT_TRUE(surface->shown);
}

TEST_F(PillControllerTest, UnderReducedMotionThePanelGoesAtOnce)
{
    motion.reduce = true;
    controller.show(PillState::working());
    EXPECT_TRUE(controller.model().reduceMotion());
    controller.show(PillState::hidden());
    // Still up when show() returns: even without a fade the panel goes down through the event
    // loop, not inside the call.
    EXPECT_TRUE(surface->shown);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !surface->shown; }, 50));
}

TEST_F(PillControllerTest, PlacedByTheAnchorElseTheCaretElseTheFallback)
{
    // anchorSet tells an anchor that is missing from one that is there but returns nothing; both
    // must lead to the caret.
    struct Row {
        const char* name;
        std::optional<QRect> caret;
        bool anchorSet;
        std::optional<QRect> anchor;
        std::optional<QRect> expectedNear;
    };
    const QRect box(120, 200, 50, 18);
    const QRect practice(300, 150, 200, 60);
    const Row rows[] = {
        {"the caret", box, false, std::nullopt, box},
        {"the anchor wins", box, true, practice, practice},
        {"an anchor with nothing falls back to the caret", box, true, std::nullopt, box},
        {"neither: the screen under the pointer", std::nullopt, true, std::nullopt, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        caret.rect = r.caret;
        // Clears the anchor of the row before, which would otherwise decide this one too.
        controller.anchor = nullptr;
        if (r.anchorSet)
            controller.anchor = [&r] { return r.anchor; };
        // Hiding first makes the next state a new showing. A pill still visible would change in
        // place and add no frame, leaving the last row's position to be checked.
        controller.show(PillState::hidden());
        controller.show(PillState::working());
        ASSERT_FALSE(surface->frames.isEmpty());
        EXPECT_EQ(surface->frames.back().topLeft(), placedNear(r.expectedNear));
    }
}
