/*
 * Drives the real controller with a manual clock, a fixed motion setting and a fake panel surface,
 * so seven-second waits pass instantly and no window opens. A test offers changes or a note, acts
 * through the controller's model as the card would (keep, hover, close), moves the clock with
 * elapse(), then reads what the surface and model recorded. Screens and pointer are plain fixture
 * fields read through lambdas, so a test can change them between two showings. The last test does
 * without the fixture, because it destroys the controller halfway through.
 */
#include "fakes/FakePanelSurface.h"
#include "fakes/TestSleepers.h"
#include "keepmine/KeepHUDController.h"
#include "shell/KeepHUDLayout.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace mendra;

namespace {

WordEdit edit(const char* original, const char* fixed, qint64 at)
{
    // The range covers the fixed word, not the original: edit("colour", "color", 4) gives {4, 5}.
    // qstrlen counts bytes, which equals characters only while the words stay ASCII.
    return {{original, fixed}, {at, qint64(qstrlen(fixed))}};
}

// The positions fit together as ranges in "the color receive": 0 to 3, 4 to 9 and 10 to 17, with a
// space between neighbours.
const QList<WordEdit> three{edit("teh", "the", 0), edit("colour", "color", 4), edit("recieve", "receive", 10)};

class KeepHUDControllerTest : public ::testing::Test {
protected:
    // Hides still pending run out, so no wait outlives the test.
    void TearDown() override
    {
        // A whole day is far beyond any wait a test starts, so each one left comes due here. The
        // spin then lets them finish while the clock and the controller still exist.
        clock.advance(24 * 3600 * 1000);
        EXPECT_TRUE(fakes::spinUntil([&] { return clock.pending() == 0; }));
    }

    // Moves the clock on and lets every hide that came due run.
    void elapse(qint64 ms)
    {
        clock.advance(ms);
        // ASSERT needs a void function, and a failure here only returns from elapse(): the calling
        // test carries on.
        ASSERT_TRUE(fakes::spinUntil([&] { return clock.due() == 0; }));
    }

    // Offers `changes` with a keep action that answers "Kept" and records the words kept.
    void offer(const QList<WordEdit>& changes, std::optional<QString> note = std::nullopt)
    {
        // The action runs once per row kept, and the text it returns becomes that row's result in
        // the model.
        controller.offer(changes, note, [this](const WordEdit& e) {
            kept.append(e.change.original);
            return QStringLiteral("Kept");
        });
    }

    // False before the first showing too, when no surface has been made and the pointer is still
    // null.
    bool shown() const { return surface && surface->shown; }

    fakes::ManualClockSleeper clock;
    fakes::FixedReduceMotionSetting motion;
    // Each screen is its full area, then the area the card may use. They differ on the second
    // screen, where the top 24 points are left out, so a card placed by the wrong one shows up in
    // the expected frame.
    QList<ScreenArea> screens{{QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 800)},
                              {QRect(1280, 0, 1920, 1080), QRect(1280, 24, 1920, 1056)}};
    QPoint pointer{100, 100};
    fakes::FakePanelSurface* surface = nullptr;
    int made = 0;
    QStringList kept;
    // Declared last, so it is built after the fields its lambdas use and destroyed before them.
    KeepHUDController controller{clock, motion,
                                 [this](KeepHUDModel&) {
                                     ++made;
                                     auto s = std::make_unique<fakes::FakePanelSurface>();
                                     // The controller takes the card's size from here, which is
                                     // why the expected frames are 324 by 130.
                                     s->fitting = QSize(324, 130);
                                     // The controller owns the surface; the fixture keeps only a
                                     // plain pointer to look at it, valid as long as the
                                     // controller keeps that surface.
                                     surface = s.get();
                                     return s;
                                 },
                                 {[this] { return screens; }, [this] { return pointer; }}};
};

} // namespace

TEST_F(KeepHUDControllerTest, AnOfferWithoutChangesChangesNothing)
{
    // The note does not rescue an offer with an empty list: no panel is made and the token stays
    // at its first value.
    controller.offer({}, QStringLiteral("note"), [](const WordEdit&) { return QString(); });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(controller.token(), 0);

    offer(three, QStringLiteral("Learned \u201Cteh\u201D."));
    const qint64 token = controller.token();
    controller.offer({}, QStringLiteral("other"), [](const WordEdit&) { return QString(); });
    EXPECT_EQ(controller.model().message(), QStringLiteral("Learned \u201Cteh\u201D."));
    EXPECT_EQ(controller.model().changes(), three);
    EXPECT_EQ(controller.token(), token) << "its timers stay as they were";
    // One front in all, from the real offer: the empty one does not even raise the card again.
    EXPECT_EQ(surface->fronts, 1);
}

TEST_F(KeepHUDControllerTest, AnOfferShowsAtTheTopRightAndHidesSevenSecondsLater)
{
    offer(three);
    ASSERT_EQ(made, 1);
    EXPECT_TRUE(shown());
    // Eight points in from the top right corner of the pointer's screen: x is 1280 - 324 - 8 =
    // 948.
    EXPECT_EQ(surface->frames, QList<QRect>{QRect(1280 - 324 - 8, 8, 324, 130)});
    EXPECT_EQ(controller.model().title(), "Changed");
    EXPECT_EQ(controller.model().rowCount(), 3);
    EXPECT_EQ(controller.model().generation(), 1);

    // One millisecond short of the delay, then the last one: this pins the exact moment of hiding,
    // not just that it happens.
    elapse(KeepHUDLayout::hideDelayMs - 1);
    EXPECT_TRUE(shown());
    elapse(1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(surface->outs, 1);
}

TEST_F(KeepHUDControllerTest, ASecondOfferResetsTheRowsReplaysAndMovesToThePointersScreen)
{
    offer(three);
    controller.model().keep(1);
    // Makes sure there is an answer to clear, or the check after the second offer would pass for
    // nothing.
    ASSERT_EQ(controller.model().row(three[1]), KeepHUDModel::Row{"Kept"});

    elapse(5000);
    pointer = QPoint(2000, 500);
    const QList<WordEdit> next{edit("adress", "address", 0)};
    offer(next);
    EXPECT_EQ(controller.model().changes(), next);
    EXPECT_FALSE(controller.model().row(three[1]).has_value());
    EXPECT_EQ(controller.model().generation(), 2);
    EXPECT_EQ(made, 1);
    // x is 2868 and y is 32, counted from the usable area that starts at 24. The same surface
    // moves; no second one is made.
    EXPECT_EQ(surface->frames.back(), QRect(1280 + 1920 - 324 - 8, 24 + 8, 324, 130));

    // The first offer's hide no longer counts: the wait starts again from the second.
    elapse(KeepHUDLayout::hideDelayMs - 1);
    EXPECT_TRUE(shown());
    elapse(1);
    EXPECT_FALSE(shown());
}

TEST_F(KeepHUDControllerTest, ThePointerOnTheCardKeepsItUntilSevenSecondsAfterItLeaves)
{
    offer(three);
    controller.model().hover(true);
    // Nearly three times the delay, so a hide that ignored the pointer would have run by now.
    elapse(20000);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(controller.hovering());

    controller.model().hover(false);
    elapse(KeepHUDLayout::hideDelayMs - 1);
    EXPECT_TRUE(shown());
    elapse(1);
    EXPECT_FALSE(shown());
}

TEST_F(KeepHUDControllerTest, KeepingOneRowLeavesTheOthersAndRestartsTheWait)
{
    offer(three);
    // Attached after the offer, so it counts only what the keep emits.
    QSignalSpy rowsChanged(&controller.model(), &KeepHUDModel::rowsChanged);
    elapse(6000);
    controller.model().keep(0);
    EXPECT_EQ(kept, QStringList{"teh"});
    EXPECT_EQ(rowsChanged.size(), 1);
    const QVariantList rows = controller.model().rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toMap()["result"].toString(), "Kept");
    EXPECT_TRUE(rows[0].toMap()["kept"].toBool());
    EXPECT_FALSE(rows[1].toMap()["kept"].toBool());
    EXPECT_FALSE(rows[2].toMap()["kept"].toBool());

    // Its button is gone: the row is not kept twice.
    controller.model().keep(0);
    EXPECT_EQ(kept.size(), 1);

    // 6000 ms had passed before the keep, so the first wait would have ended early in this
    // stretch.
    elapse(KeepHUDLayout::hideDelayMs - 1);
    EXPECT_TRUE(shown()) << "a Keep restarts the wait";
    controller.model().keep(2);
    elapse(KeepHUDLayout::hideDelayMs);
    EXPECT_FALSE(shown());
    EXPECT_EQ(kept, (QStringList{"teh", "recieve"}));
}

TEST_F(KeepHUDControllerTest, FiveChangesGiveThreeRowsAndALineForTheRest)
{
    QList<WordEdit> five = three;
    five << edit("untill", "until", 20) << edit("wich", "which", 30);
    offer(five);
    EXPECT_EQ(controller.model().rowCount(), 3);
    EXPECT_EQ(controller.model().moreLine(), "and 2 more");
    EXPECT_NEAR(controller.model().runSeconds(), 1.116, 1e-12);
    // Rows are numbered from 0 and only three are shown, so 3 is the first index without a row;
    // the action must not run.
    controller.model().keep(3);
    EXPECT_TRUE(kept.isEmpty()) << "the fourth change has no row";
}

TEST_F(KeepHUDControllerTest, CloseHidesAtOnceAndVoidsThePendingHide)
{
    offer(three);
    controller.model().hover(true);
    controller.model().close();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(controller.hovering()) << "the pointer cannot be over a closed card";

    // A new offer while the old hide is pending: only the new one's wait counts.
    elapse(3000);
    offer(three);
    // Now 7000 ms after the first offer but only 4000 after the second: the first hide would fall
    // due here and must not close the new card.
    elapse(4000);
    EXPECT_TRUE(shown());
    elapse(3000);
    EXPECT_FALSE(shown());
}

TEST_F(KeepHUDControllerTest, AHoverLeftOverFromAClosedCardDoesNotKeepTheNextOneUp)
{
    offer(three);
    controller.model().hover(true);
    elapse(20000);
    // Closed with the pointer on it: no exit is ever reported for the old card.
    controller.model().close();
    offer(three);
    elapse(KeepHUDLayout::hideDelayMs);
    EXPECT_FALSE(shown());
}

TEST_F(KeepHUDControllerTest, ANoteAloneShowsTheDictionaryTitleWithoutRows)
{
    offer(three, QStringLiteral("first"));
    controller.model().keep(0);
    // Taken after the offer, so the check below shows that a note leaves the count alone, whereas
    // an offer raises it.
    const qint64 generation = controller.model().generation();
    controller.showNote(QStringLiteral("Learned \u201Cteh\u201D. It stays as you write it; remove it in Settings."));
    EXPECT_EQ(controller.model().title(), "Dictionary");
    EXPECT_EQ(controller.model().rowCount(), 0);
    EXPECT_EQ(controller.model().moreLine(), QString());
    EXPECT_TRUE(controller.model().hasMessage());
    EXPECT_EQ(controller.model().generation(), generation) << "nothing replays";
    // The note reuses the card already showing but brings it to the front again.
    EXPECT_EQ(surface->fronts, 2);
    elapse(KeepHUDLayout::hideDelayMs);
    EXPECT_FALSE(shown());
}

TEST_F(KeepHUDControllerTest, WithoutAScreenTheCardShowsWhereItStands)
{
    screens.clear();
    offer(three);
    EXPECT_TRUE(shown());
    // With no screen there is nothing to place against, so no frame is set; the showing and the
    // timed hide go on regardless.
    EXPECT_TRUE(surface->frames.isEmpty());
    elapse(KeepHUDLayout::hideDelayMs);
    EXPECT_FALSE(shown());
}

TEST_F(KeepHUDControllerTest, ReducedMotionIsReadAtEachShowing)
{
    motion.reduce = true;
    offer(three);
    EXPECT_TRUE(controller.model().reduceMotion());
    motion.reduce = false;
    controller.showNote("n");
    EXPECT_FALSE(controller.model().reduceMotion());
}

TEST(KeepHUDControllerLifetime, ActionsAndTimersOutliveTheControllerHarmlessly)
{
    fakes::ManualClockSleeper clock;
    fakes::FixedReduceMotionSetting motion;
    auto controller = std::make_unique<KeepHUDController>(
        clock, motion, [](KeepHUDModel&) { return std::make_unique<fakes::FakePanelSurface>(); },
        KeepHUDController::Desktop{});
    int calls = 0;
    controller->offer(three, std::nullopt, [&](const WordEdit&) {
        ++calls;
        return QStringLiteral("Kept");
    });
    // Copies, so they can still be called once the controller and its model are gone.
    const auto keep = controller->model().onKeep;
    const auto close = controller->model().onClose;
    controller.reset();
    EXPECT_EQ(keep(three[0]), "Kept") << "the shell's text still comes back";
    EXPECT_EQ(calls, 1);
    close();
    // The hide started by the offer comes due with no controller left to act on, and its wait must
    // still finish.
    clock.advance(KeepHUDLayout::hideDelayMs);
    EXPECT_TRUE(fakes::spinUntil([&] { return clock.due() == 0; }));
}
