#include "fakes/Unowned.h"
#include "capture/BoundPasteFocus.h"
#include "capture/ClipboardKeeper.h"
#include "capture/PasteCapture.h"
#include "capture/ProcessFocus.h"
#include "fakes/AwaitResult.h"
#include "fakes/FakePasteFocus.h"
#include "support/PastePrinters.h"
#include "support/PasteRig.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace mendra;
using namespace mendra::fakes;
using Op = FakePasteboardStore::Op;
using Kind = PasteCapture::Outcome::Kind;

namespace {

// A copy into `rig`'s box on a manual clock, under way from construction on.
struct ClockedCopy {
    explicit ClockedCopy(PasteRig& rig, std::optional<QString> asked = std::nullopt)
        : capture(rig.store, rig.keys, clock, {}, rig.log())
    {
        copying = run(capture, rig.field, std::move(asked), result);
    }
    static QCoro::Task<void> run(const PasteCapture& capture, std::shared_ptr<PasteFocus> field,
                                 std::optional<QString> asked, std::optional<PasteCapture::CopyResult>& out)
    {
        out = co_await capture.copy(std::move(field), PasteCapture::Expect::maybe, std::move(asked));
    }

    std::shared_ptr<ManualClockSleeper> clock = std::make_shared<ManualClockSleeper>();
    const PasteCapture capture;
    std::optional<PasteCapture::CopyResult> result;
    QCoro::Task<void> copying;
};

class PasteCaptureTest : public ::testing::Test {
protected:
    PasteCapture::CopyResult copy(PasteTiming timing = {})
    {
        const PasteCapture capture(rig.store, rig.keys, rig.sleeper, timing, rig.log());
        return awaitResult(capture.copy(rig.field));
    }

    // The polls of the wait for the copy (a copy given up on is watched for at longer intervals after).
    static int copyPolls(const PasteRig& r)
    {
        return int(std::count(r.sleeper->sleeps.begin(), r.sleeper->sleeps.end(), PasteTiming().pollMs));
    }

    // "teh" selected in the box.
    PasteRig rig{QStringLiteral("I saw teh cat"), {6, 3}};
};

} // namespace

TEST(PasteSnapshot, TakesTheClipboardBetweenTwoEqualCounts)
{
    FakePasteboardStore store;
    const auto empty = awaitResult(PasteSnapshot::stable(unowned(store)));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->items.isEmpty());
    EXPECT_TRUE(empty->complete);
    store.otherWriterText(QStringLiteral("x"));
    EXPECT_TRUE(store.restore(*empty));
    EXPECT_TRUE(store.items.isEmpty());

    // A writer during the first attempt: the second one counts.
    store.after(Op::snapshot, 1, [&] { store.otherWriterText(QStringLiteral("newer")); });
    const auto retried = awaitResult(PasteSnapshot::stable(unowned(store)));
    ASSERT_TRUE(retried);
    EXPECT_EQ(store.calls(Op::snapshot), 2);
    EXPECT_EQ(retried->items, store.items);
}

TEST(PasteSnapshot, RefusesAClipboardThatMovesTwiceOrHoldsPromisedData)
{
    FakePasteboardStore moving;
    moving.after(Op::snapshot, 1, [&] { moving.otherWriterText(QStringLiteral("a")); });
    moving.after(Op::snapshot, 2, [&] { moving.otherWriterText(QStringLiteral("b")); });
    const auto changed = awaitResult(PasteSnapshot::stable(unowned(moving)));
    ASSERT_FALSE(changed);
    EXPECT_EQ(changed.error(), PasteCaptureError::clipboardChanged);
    EXPECT_EQ(moving.writesAndRestores(), 0);

    // Promised data fails at once, without a second attempt.
    FakePasteboardStore promising;
    promising.otherWriter({{{QStringLiteral("public.utf8-plain-text"), "a"}}}, {{QStringLiteral("public.tiff")}});
    const auto incomplete = awaitResult(PasteSnapshot::stable(unowned(promising)));
    ASSERT_FALSE(incomplete);
    EXPECT_EQ(incomplete.error(), PasteCaptureError::incompleteSnapshot);
    EXPECT_EQ(promising.calls(Op::snapshot), 1);

    // Still promised on the retry after a move.
    promising.after(Op::snapshot, 2, [&] { ++promising.count; });
    const auto retried = awaitResult(PasteSnapshot::stable(unowned(promising)));
    ASSERT_FALSE(retried);
    EXPECT_EQ(retried.error(), PasteCaptureError::incompleteSnapshot);
}

TEST(PasteSnapshot, RestoreFailedLogsOneErrorLineOnThePasteLogger)
{
    RecordingLogSink sink;
    EXPECT_EQ(PasteSnapshot::restoreFailed(PasteSnapshot::log(sink)), PasteCaptureError::restoreFailed);
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0].category, LogCategory::paste);
    EXPECT_EQ(sink.lines[0].level, LogLevel::error);
    EXPECT_EQ(sink.lines[0].message, QStringLiteral("could not restore the user's clipboard"));
}

TEST_F(PasteCaptureTest, CopiesTheSelectionAndPutsTheUsersClipboardBackWhole)
{
    int sleepsBeforeRead = -1;
    rig.store->after(Op::readPayload, 1, [&] { sleepsBeforeRead = int(rig.sleeper->sleeps.size()); });

    const auto result = copy();
    ASSERT_TRUE(result);
    ASSERT_EQ(result->kind(), Kind::copied);
    EXPECT_EQ(result->payload()->plain, QStringLiteral("teh"));
    EXPECT_EQ(result->payload()->format, CopyFormat::plain);
    EXPECT_TRUE(rig.holdsUsersClipboard());
    EXPECT_EQ(rig.keys->posted, std::vector<BoxKey>{BoxKey::copy});
    // The copy landed before the first look, and is still read only after one more poll.
    EXPECT_EQ(sleepsBeforeRead, 1);
    EXPECT_EQ(rig.sleeper->sleeps, std::vector<int>{10});
}

TEST_F(PasteCaptureTest, WaitsForALateCopyPollByPoll)
{
    rig.field->copyWrites = false;
    rig.store->after(Op::changeCount, 5, [&] { rig.store->otherWriterText(QStringLiteral("teh")); });
    const auto result = copy();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind(), Kind::copied);
    // Counts: two around the save (the second is the count before the copy), one at once, then one after each
    // poll; the third saw it.
    EXPECT_EQ(rig.sleeper->sleeps, (std::vector<int>{10, 10, 10, 10}));
}

// Where the clipboard tells its changes, a copy is read when it lands rather than at the next poll, and where a
// change is whole once counted, without the moment a copy otherwise gets to settle.
TEST(PasteCaptureWakes, ACopyIsReadWhenItLands)
{
    const struct {
        const char* name;
        bool whole;
        qint64 settledAt; // the clock when the copy was read
    } cases[] = {
        {"whole changes: read at once", true, 0},
        {"changes in parts: one poll to settle", false, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PasteRig rig(QStringLiteral("I saw teh cat"), {6, 3});
        rig.field->copyWrites = false;
        rig.store->wholeChanges = c.whole;
        ClockedCopy copy(rig);
        const auto& clock = copy.clock;
        const auto& result = copy.result;
        std::optional<qint64> readAt;
        rig.store->after(Op::readPayload, 1, [&] { readAt = clock->now(); });
        // Copy pressed and nothing on the clipboard yet: the first poll waits; then the copy lands, 3 ms in.
        ASSERT_TRUE(spinUntil([&] { return clock->pending() == 1; }));
        clock->advance(3);
        rig.store->otherWriterText(QStringLiteral("teh"));
        // Whatever still waits on the clock waits for good until it moves.
        if (!spinUntil([&] { return result.has_value(); }, 200)) {
            clock->advance(10);
            ASSERT_TRUE(spinUntil([&] { return result.has_value(); }));
        }
        ASSERT_TRUE(*result);
        EXPECT_EQ((*result)->payload()->plain, QStringLiteral("teh"));
        EXPECT_EQ(readAt, 3 + c.settledAt);
        EXPECT_TRUE(rig.holdsUsersClipboard());
    }
}

TEST_F(PasteCaptureTest, ACopyThatNeverLandsLeavesTheClipboardUntouched)
{
    rig.field->copyWrites = false;
    const auto result = copy();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind(), Kind::nothingCopied);
    EXPECT_EQ(copyPolls(rig), 60);
    EXPECT_EQ(rig.store->writesAndRestores(), 0);
    EXPECT_TRUE(rig.holdsUsersClipboard());

    PasteRig noWait(QStringLiteral("abc"), {0, 3});
    noWait.field->copyWrites = false;
    const PasteCapture capture(noWait.store, noWait.keys, noWait.sleeper, {0, 1500, 10}, noWait.log());
    const auto immediate = awaitResult(capture.copy(noWait.field));
    ASSERT_TRUE(immediate);
    EXPECT_EQ(immediate->kind(), Kind::nothingCopied);
    EXPECT_EQ(copyPolls(noWait), 0);
}

// A copy of a selection the box reported is due: a program slow to answer (a browser's content process on a
// loaded machine) is waited for up to dueCopyTimeoutMs, where a copy that may bring nothing ends at
// copyTimeoutMs. One that never lands still leaves the clipboard untouched.
TEST_F(PasteCaptureTest, ACopyThatIsDueIsWaitedForLonger)
{
    using Expect = PasteCapture::Expect;
    const struct {
        const char* name;
        Expect expect;
        std::optional<int> landsAtPoll;
        Kind outcome;
        size_t sleeps;
    } cases[] = {
        {"maybe, lands after 1.5 s", Expect::maybe, 150, Kind::nothingCopied, 60},
        {"due, lands after 1.5 s", Expect::due, 150, Kind::copied, 151},
        {"due, never lands", Expect::due, std::nullopt, Kind::nothingCopied, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PasteRig late(QStringLiteral("I saw teh cat"), {6, 3});
        late.field->copyWrites = false;
        // Counts: two around the save (the second is the count before the copy), one at once, then one after
        // each poll.
        if (c.landsAtPoll)
            late.store->after(Op::changeCount, 2 + *c.landsAtPoll, [&] { late.store->otherWriterText("teh"); });
        const PasteCapture capture(late.store, late.keys, late.sleeper, {}, late.log());
        const auto result = awaitResult(capture.copy(late.field, c.expect));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->kind(), c.outcome);
        EXPECT_EQ(copyPolls(late), int(c.sleeps));
        if (c.outcome == Kind::copied)
            EXPECT_EQ(result->payload()->plain, QStringLiteral("teh"));
        EXPECT_TRUE(late.holdsUsersClipboard());
    }
}

// A copy given up on may still land: a program busy in a key handler of its own, a menu's Copy answered past the
// bus's timeout. Landing within lateCopyMs it is undone, the user's clipboard put back, unless this program wrote
// first, the focus left the program, or a later route has the clipboard.
namespace {

// A copy into `rig`'s box on a manual clock moved on a poll at a time up to `untilMs`, with `at` called at each
// step with the time; what the copy answered.
PasteCapture::CopyResult copyOnAClock(PasteRig& rig, qint64 untilMs, std::optional<QString> asked,
                                      const std::function<void(qint64)>& at)
{
    ClockedCopy copy(rig, std::move(asked));
    for (qint64 now = 10; now <= untilMs; now += 10) {
        copy.clock->advance(10);
        spinUntil([&] { return copy.clock->due() == 0; });
        at(now);
    }
    EXPECT_TRUE(copy.result);
    return copy.result ? *copy.result : PasteCapture::CopyResult::failure(PasteCaptureError::copyNotPosted);
}

} // namespace

TEST(PasteCaptureLate, ACopyThatLandsLateIsUndone)
{
    const std::optional<QString> teh = QStringLiteral("teh");
    const struct {
        const char* name;
        bool posted;                                // the Copy stroke reported posted
        std::function<void(PasteRig&)> before;      // at 1 s, before the copy lands
        qint64 landsAt;
        bool undone;
        QString lands = QStringLiteral("teh");      // what the change that comes holds
        std::optional<QString> asked = QStringLiteral("teh"); // the text the copy was for, when known
    } cases[] = {
        {"lands 2 s after Copy", true, nullptr, 2000, true},
        {"lands with other line ends", true, nullptr, 2000, true, QStringLiteral("a\r\nb"), QStringLiteral("a\nb")},
        {"a menu's Copy reported failed, lands 2 s after", false, nullptr, 2000, true},
        {"lands after the watch", true, nullptr, 600 + PasteTiming().lateCopyMs + 300, false},
        {"the focus left the program first", true, [](PasteRig& r) { r.field->app = FocusCheck::moved; }, 2000,
         false},
        {"a later route holds the clipboard",
         true, [](PasteRig& r) { r.store->keeper()->hold({}, r.store->changeCount()); }, 2000, false},
        // Told "Select text first", the user selects other text and copies it themselves.
        {"the user's own copy of other text", true, nullptr, 2000, false, QStringLiteral("their own words")},
        {"what the copy was for is not known", true, nullptr, 2000, false, QStringLiteral("teh"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PasteRig rig(QStringLiteral("I saw teh cat"), {6, 3});
        rig.field->copyWrites = false; // busy: the copy comes later
        rig.keys->onPost = [&rig, posted = c.posted](BoxKey key) { return rig.field->perform(key, *rig.store) && posted; };
        const auto result = copyOnAClock(rig, 8000, c.asked, [&](qint64 now) {
            if (now == 1000 && c.before)
                c.before(rig);
            if (now == c.landsAt)
                rig.store->otherWriterText(c.lands);
        });
        ASSERT_TRUE(result);
        EXPECT_EQ(result->kind(), c.posted ? Kind::nothingCopied : Kind::copyNotPosted);
        EXPECT_EQ(rig.holdsUsersClipboard(), c.undone);
        EXPECT_EQ(rig.store->text(), c.undone ? QStringLiteral("user's text") : c.lands);
        // What is on the clipboard now is what the next route saves: the user's own copy, never the older one.
        const auto next = awaitResult(PasteSnapshot::counted(rig.store));
        ASSERT_TRUE(next);
        EXPECT_EQ(next->snapshot.items, rig.store->items);
    }
}

// The desktop goes while a late copy is watched for (a quit, a test's end): the watch ends without another look at
// the clipboard, which goes with the desktop.
TEST(PasteCaptureLate, AWatchEndsWithoutALookOnceTheClipboardIsLetGo)
{
    PasteRig rig(QStringLiteral("I saw teh cat"), {6, 3});
    rig.field->copyWrites = false;
    int looksWhenLetGo = -1;
    const auto result = copyOnAClock(rig, 3000, QStringLiteral("teh"), [&](qint64 now) {
        if (now == 1000) {
            rig.store->keeper()->forget();
            looksWhenLetGo = rig.store->calls(Op::changeCount);
        }
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(rig.store->calls(Op::changeCount), looksWhenLetGo);
}

// A copy given up on whose clipboard this program then writes itself (a fix copied instead) leaves that write
// alone.
TEST(PasteCaptureLate, ThisProgramsOwnWriteIsNoLateCopy)
{
    PasteRig rig(QStringLiteral("I saw teh cat"), {6, 3});
    rig.field->copyWrites = false;
    const auto result = copyOnAClock(rig, 3000, QStringLiteral("teh"), [&](qint64 now) {
        if (now == 1000)
            rig.store->write({QStringLiteral("the"), {}, CopyFormat::other});
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(rig.store->text(), QStringLiteral("the"));
    EXPECT_EQ(rig.store->calls(Op::restore), 0);
}

TEST_F(PasteCaptureTest, ACopyWithoutPlainTextIsNothingCopiedAfterTheRestore)
{
    struct Case {
        const char* name;
        std::function<void(PasteRig&)> setUp;
    };
    const Case cases[] = {
        {"empty text", [](PasteRig& r) { r.field->copyTransform = [](const QString&) { return QString(); }; }},
        {"an image only",
         [](PasteRig& r) {
             r.field->copyWrites = false;
             r.field->afterKey = [&r](BoxKey) { r.store->otherWriter({{{QStringLiteral("public.png"), "png"}}}); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PasteRig r(QStringLiteral("abc"), {0, 3});
        c.setUp(r);
        const PasteCapture capture(r.store, r.keys, r.sleeper, {}, r.log());
        const auto result = awaitResult(capture.copy(r.field));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->kind(), Kind::nothingCopied);
        EXPECT_EQ(r.store->calls(Op::restore), 1);
        EXPECT_TRUE(r.holdsUsersClipboard());
    }
}

TEST_F(PasteCaptureTest, RefusesBeforeCopyWhenTheFocusMovedOrCannotBeChecked)
{
    rig.field->focus = FocusCheck::moved;
    auto result = copy();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), PasteCaptureError::focusMoved);

    rig.field->focus = FocusCheck::failed;
    result = copy();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), PasteCaptureError::focusUnreadable);

    EXPECT_TRUE(rig.keys->posted.empty());
    EXPECT_EQ(rig.store->writesAndRestores(), 0);
}

TEST_F(PasteCaptureTest, AnUnpostedCopyIsAnOutcomeOfCopyAndAnErrorOfCapture)
{
    rig.keys->onPost = [](BoxKey) { return false; };
    const auto result = copy();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind(), Kind::copyNotPosted);

    const PasteCapture capture(rig.store, rig.keys, rig.sleeper, {}, rig.log());
    const auto captured = awaitResult(capture.capture(rig.field));
    ASSERT_FALSE(captured);
    EXPECT_EQ(captured.error(), PasteCaptureError::copyNotPosted);
    EXPECT_EQ(rig.store->writesAndRestores(), 0);
}

TEST_F(PasteCaptureTest, CaptureGivesThePayloadOrNothing)
{
    const PasteCapture capture(rig.store, rig.keys, rig.sleeper, {}, rig.log());
    const auto captured = awaitResult(capture.capture(rig.field));
    ASSERT_TRUE(captured);
    ASSERT_TRUE(captured.value());
    EXPECT_EQ(captured.value()->plain, QStringLiteral("teh"));

    rig.field->copyWrites = false;
    const auto nothing = awaitResult(capture.capture(rig.field));
    ASSERT_TRUE(nothing);
    EXPECT_FALSE(nothing.value());
}

TEST_F(PasteCaptureTest, ClipboardRacesLeaveTheOtherWritersContent)
{
    // Inside the save: both attempts see a move, and nothing is pressed.
    {
        PasteRig r(QStringLiteral("abc"), {0, 3});
        r.otherWriterAfter(Op::snapshot, 1);
        r.otherWriterAfter(Op::snapshot, 2);
        const PasteCapture capture(r.store, r.keys, r.sleeper, {}, r.log());
        const auto result = awaitResult(capture.copy(r.field));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), PasteCaptureError::clipboardChanged);
        EXPECT_TRUE(r.keys->posted.empty());
        EXPECT_TRUE(r.othersContentStayed());
    }
    // Between the two counts around the read of the copy: the copy is not restored over.
    {
        PasteRig r(QStringLiteral("abc"), {0, 3});
        r.otherWriterAfter(Op::readPayload, 1);
        const PasteCapture capture(r.store, r.keys, r.sleeper, {}, r.log());
        const auto result = awaitResult(capture.copy(r.field));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), PasteCaptureError::clipboardChanged);
        EXPECT_TRUE(r.othersContentStayed());
    }
    // Right after the count that saw the copy land, before the read: what is read then is not the copy.
    {
        PasteRig r(QStringLiteral("abc"), {0, 3});
        r.store->wholeChanges = true;
        r.otherWriterAfter(Op::changeCount, 3); // two around the save, then the look that sees the copy
        const PasteCapture capture(r.store, r.keys, r.sleeper, {}, r.log());
        const auto result = awaitResult(capture.copy(r.field));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), PasteCaptureError::clipboardChanged);
        EXPECT_TRUE(r.othersContentStayed());
    }
}

TEST_F(PasteCaptureTest, AFailedRestoreIsLoggedAndReported)
{
    rig.store->restoreSucceeds = false;
    const auto result = copy();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), PasteCaptureError::restoreFailed);
    EXPECT_TRUE(rig.loggedRestoreFailure());
}

TEST_F(PasteCaptureTest, ASaveThatFailsPressesNothing)
{
    rig.store->promised = {{}, {QStringLiteral("public.tiff")}};
    const auto result = copy();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), PasteCaptureError::incompleteSnapshot);
    EXPECT_TRUE(rig.keys->posted.empty());
}

TEST(KeyStroker, PressesOnlyIntoTheSameFocus)
{
    struct Case {
        FocusCheck focus;
        bool postSucceeds;
        KeyPress expected;
        size_t posts;
    };
    const Case cases[] = {
        {FocusCheck::same, true, KeyPress::posted, 1},
        {FocusCheck::same, false, KeyPress::failed, 1},
        {FocusCheck::moved, true, KeyPress::refused, 0},
        {FocusCheck::failed, true, KeyPress::unchecked, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.focus));
        FakeKeyStroker keys;
        keys.postSucceeds = c.postSucceeds;
        FakePasteFocus focus;
        focus.check = c.focus;
        EXPECT_EQ(keys.press(BoxKey::paste, focus), c.expected);
        EXPECT_EQ(keys.posted.size(), c.posts);
    }
}

TEST(PasteFocus, AFocusThatOnlyTellsSameOrNotChecksAsSameOrMoved)
{
    struct OnlySame final : PasteFocus {
        bool isSameFocus() override { return same; }
        std::optional<QString> value() override { return std::nullopt; }
        std::optional<QString> axSelectedText() override { return std::nullopt; }
        bool same = true;
    } focus;
    EXPECT_EQ(focus.focusCheck(), FocusCheck::same);
    focus.same = false;
    EXPECT_EQ(focus.focusCheck(), FocusCheck::moved);
}

TEST(BoundPasteFocus, ComparesTheCurrentFocusWithTheBoundIdentity)
{
    const FocusIdentity bound{42, ElementKey::of(QStringLiteral(":1.7/org/a11y/atspi/accessible/12"))};
    std::optional<FocusIdentity> current;
    BoundPasteFocus focus(
        bound, [&] { return current; }, [] { return std::optional<qint32>(42); },
        [] { return std::optional<QString>(QStringLiteral("value")); },
        [] { return std::optional<QString>(QStringLiteral("sel")); });

    EXPECT_EQ(focus.focusCheck(), FocusCheck::failed);
    current = FocusIdentity{43, bound.element};
    EXPECT_EQ(focus.focusCheck(), FocusCheck::moved);
    current = FocusIdentity{42, ElementKey::of(QStringLiteral(":1.7/org/a11y/atspi/accessible/13"))};
    EXPECT_EQ(focus.focusCheck(), FocusCheck::moved);
    EXPECT_FALSE(focus.isSameFocus());
    current = FocusIdentity{42, ElementKey::of(QStringLiteral(":1.7/org/a11y/atspi/accessible/12"))};
    EXPECT_EQ(focus.focusCheck(), FocusCheck::same);
    EXPECT_TRUE(focus.isSameFocus());
    EXPECT_EQ(focus.value(), QStringLiteral("value"));
    EXPECT_EQ(focus.axSelectedText(), QStringLiteral("sel"));
}

// Whether the bound element's program is still in front is the window system's answer, never the bus's: a busy
// program's bus answers late or not at all, and a program off the bus has no focused element to tell.
TEST(BoundPasteFocus, TellsWhetherItsProgramIsInFrontByTheWindowSystemAlone)
{
    const FocusIdentity bound{42, ElementKey::of(QStringLiteral("box"))};
    const struct {
        const char* name;
        std::optional<FocusIdentity> onTheBus; // the focused element the bus gives
        std::optional<qint32> front;           // the process of the window system's active window
        FocusCheck expected;
    } cases[] = {
        {"the bus does not answer, the program in front", std::nullopt, 42, FocusCheck::same},
        {"the bus does not answer, another program in front", std::nullopt, 43, FocusCheck::moved},
        {"the bus still names the box, another program in front", bound, 43, FocusCheck::moved},
        {"the bus names another program, the box's in front", FocusIdentity{43, bound.element}, 42, FocusCheck::same},
        {"no active window", bound, std::nullopt, FocusCheck::failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int busCalls = 0;
        BoundPasteFocus focus(
            bound,
            [&] {
                ++busCalls;
                return c.onTheBus;
            },
            [&] { return c.front; }, [] { return std::optional<QString>(); }, [] { return std::optional<QString>(); });
        EXPECT_EQ(focus.appCheck(), c.expected);
        EXPECT_EQ(busCalls, 0);
    }
}

TEST(ProcessFocus, StandsForTheProcessAndHasNoText)
{
    std::optional<qint32> front;
    ProcessFocus focus(7, [&] { return front; });
    EXPECT_EQ(focus.focusCheck(), FocusCheck::failed);
    EXPECT_FALSE(focus.isSameFocus());
    front = 8;
    EXPECT_EQ(focus.focusCheck(), FocusCheck::moved);
    front = 7;
    EXPECT_EQ(focus.focusCheck(), FocusCheck::same);
    EXPECT_TRUE(focus.isSameFocus());
    EXPECT_FALSE(focus.value());
    EXPECT_FALSE(focus.axSelectedText());
}
