/*
 * Drives a SharedPill against a recording screen and a clock moved by hand, so a notice's wait
 * passes without real time. Parties and notices share one screen, and a hide takes effect only
 * while the state of the one hiding is still up. Moving the clock does not finish a wait by
 * itself: the event loop has to run afterwards, through settle or spinUntil, before the screen is
 * checked.
 */
#include "fakes/RecordingPillPresenter.h"
#include "fakes/TestSleepers.h"
#include "shell/SharedPill.h"

#include <gtest/gtest.h>

using namespace mendra;

class SharedPillTest : public ::testing::Test {
protected:
    // Lets every notice's wait end, so no waiting task outlives the test.
    void TearDown() override
    {
        clock.advance(60'000);
        settle();
    }
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    fakes::RecordingPillPresenter screen;
    fakes::ManualClockSleeper clock;
    SharedPill pill{screen, clock};
    const PillState keyProblem = PillState::error("Can't save your device key");
};

TEST_F(SharedPillTest, NoticeHidesItselfAfterTwoSeconds)
{
    pill.showNotice(keyProblem);
    clock.advance(SharedPill::noticeMs - 1);
    settle();
    EXPECT_EQ(screen.current(), keyProblem);
    clock.advance(1);
    ASSERT_TRUE(fakes::spinUntil([&] { return screen.current() == PillState::hidden(); }));
    EXPECT_EQ(screen.shown.size(), 2u);
}

TEST_F(SharedPillTest, NoticeLeavesALaterPillUp)
{
    auto pipeline = pill.party();
    pill.showNotice(keyProblem);
    clock.advance(500);
    pipeline->show(PillState::working()); // a fix started during the notice
    clock.advance(SharedPill::noticeMs);
    settle();
    // The notice's wait is over by now, so the working pill survived the timed hide rather than
    // merely outrunning it.
    EXPECT_EQ(clock.pending(), 0);
    EXPECT_EQ(screen.current(), PillState::working());
}

TEST_F(SharedPillTest, APartyTakesDownOnlyItsOwnState)
{
    auto first = pill.party();
    auto second = pill.party();
    first->show(PillState::error("Request failed"));
    pill.showNotice(keyProblem);
    first->show(PillState::hidden()); // the pipeline's take-down comes after the notice went up
    EXPECT_EQ(screen.current(), keyProblem);

    second->show(PillState::working());
    first->show(PillState::hidden());
    EXPECT_EQ(screen.current(), PillState::working());
    second->show(PillState::hidden());
    EXPECT_EQ(screen.current(), PillState::hidden());
    // Four states reach the screen: the error, the notice, working and the last hide. Both hides
    // from first are dropped without being recorded.
    EXPECT_EQ(screen.shown.size(), 4u);
}

TEST_F(SharedPillTest, NoticeWaitEndsQuietlyWhenThePillIsGone)
{
    auto owned = std::make_unique<SharedPill>(screen, clock);
    owned->showNotice(keyProblem);
    owned.reset();
    clock.advance(SharedPill::noticeMs);
    settle();
    // With its owner destroyed, the ended wait must touch nothing, so the notice stays on the
    // screen.
    EXPECT_EQ(screen.current(), keyProblem);
}
