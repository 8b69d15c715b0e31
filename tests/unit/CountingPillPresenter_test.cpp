/*
 * Checks that a notice pill takes itself down after noticeMs, but only while it is still the pill
 * on screen. The manual clock moves the wait on, and the event loop then delivers the hide.
 */
#include "fakes/RecordingPillPresenter.h"
#include "fakes/TestSleepers.h"
#include "shell/CountingPillPresenter.h"

#include <gtest/gtest.h>

using namespace mendra;

class CountingPillPresenterTest : public ::testing::Test {
protected:
    fakes::RecordingPillPresenter screen;
    fakes::ManualClockSleeper clock;
    CountingPillPresenter pill{screen, clock};
    const PillState keyProblem = PillState::error("Can't save your device key");
};

TEST_F(CountingPillPresenterTest, NoticeHidesItselfAfterTwoSeconds)
{
    pill.showNotice(keyProblem);
    clock.advance(CountingPillPresenter::noticeMs - 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen.current(), keyProblem);
    clock.advance(1);
    ASSERT_TRUE(fakes::spinUntil([&] { return screen.current() == PillState::hidden(); }));
    // Just the notice and the hidden state: nothing is shown in between.
    EXPECT_EQ(screen.shown.size(), 2u);
}

TEST_F(CountingPillPresenterTest, NoticeLeavesALaterPillUp)
{
    pill.showNotice(keyProblem);
    clock.advance(500);
    pill.show(PillState::working()); // a fix started during the notice
    clock.advance(CountingPillPresenter::noticeMs);
    // Gives a wrong hide several chances to arrive before the check.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // The wait really has ended, so the working pill was left up on purpose.
    EXPECT_EQ(clock.pending(), 0);
    EXPECT_EQ(screen.current(), PillState::working());
}

TEST_F(CountingPillPresenterTest, NoticeWaitEndsQuietlyWhenThePresenterIsGone)
{
    auto owned = std::make_unique<CountingPillPresenter>(screen, clock);
    owned->showNotice(keyProblem);
    // Destroyed mid-wait: the late wake-up must not touch it, so the notice stays.
    owned.reset();
    clock.advance(CountingPillPresenter::noticeMs);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(screen.current(), keyProblem);
}
