/*
 * Drives a reader of selected text through its outcomes, with fakes standing in for the box, keys,
 * clipboard and sleeps. A read first asks for the captured element and range: a zero-length range
 * goes straight to the whole-box callback, while other reads with a focus to copy from save the
 * clipboard, press Copy and restore. The text comes back with a paste target when an element was
 * captured, and without one when only the process was. Callbacks look at the fixture's state
 * during the read, so a test may change it after building a reader.
 */
#include "capture/ClipboardPasteTarget.h"
#include "capture/PasteSelectionReader.h"
#include "capture/ProcessFocus.h"
#include "fakes/AwaitResult.h"
#include "fakes/FakePasteFocus.h"
#include "support/PastePrinters.h"
#include "support/PasteRig.h"
#include "support/ReadResults.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace mendra;
using namespace mendra::fakes;
using Op = FakePasteboardStore::Op;

namespace {

constexpr qint32 pid = 4242;
const QString text = QStringLiteral("I saw teh cat");
const TextSpan teh{6, 3};

// A reader over the rig's box, as captured with `range`; `element` false leaves only the process to copy from.
class PasteSelectionReaderTest : public ::testing::Test {
protected:
    std::shared_ptr<PasteSelectionReader> reader(std::optional<TextSpan> range, bool element = true)
    {
        return readerOn(rig, range, element);
    }
    std::shared_ptr<PasteSelectionReader> readerOn(PasteRig& on, std::optional<TextSpan> range, bool element = true)
    {
        // Stays null without an element, which leaves the reader only its processFocus to check
        // and copy from.
        std::shared_ptr<PasteFocus> captured;
        if (element)
            captured = on.field;
        auto made = std::make_shared<PasteSelectionReader>(
            on.store, on.keys, on.sleeper,
            [this, captured, range] {
                ++focusReads;
                return PasteSelectionReader::FocusPair{captured, range};
            },
            on.log());
        // The lambda looks at `front` on each check, so a test can move the front process after
        // this. It holds the fixture by pointer, so the reader must not be used after the fixture
        // is gone.
        made->processFocus = std::make_shared<ProcessFocus>(pid, [this] { return front; });
        return made;
    }
    // An emptySelection read that answers with the whole box's text, counted.
    void readsWholeBox(PasteSelectionReader& r)
    {
        // A coroutine lambda keeps its captures in the closure, not in the coroutine frame.
        // Storing the closure in the reader keeps `this` reachable while the task runs.
        r.emptySelection = [this]() -> QCoro::Task<SelectionRead> {
            ++wholeBoxReads;
            co_return SelectionRead(SelectionSnapshot(QStringLiteral("whole box")));
        };
    }
    SelectionRead read(const std::shared_ptr<PasteSelectionReader>& r) { return awaitResult(r->readSelection()); }

    PasteRig rig{text, teh};
    std::optional<qint32> front = pid;
    int focusReads = 0;
    int wholeBoxReads = 0;
};

} // namespace

TEST_F(PasteSelectionReaderTest, CopiesTheSelectionAndOffersAPasteIntoTheSameElement)
{
    const auto r = reader(teh);
    // Set before the read and unlike the defaults (a 5 ms poll instead of 10), so the check on the
    // paste target below proves that the reader's own timing was handed on.
    r->timing = PasteTiming{300, 900, 5};
    const SelectionRead result = read(r);
    ASSERT_TRUE(result && result.value());
    const SelectionSnapshot& snapshot = *result.value();
    EXPECT_EQ(snapshot.text, "teh");
    // For a copied selection the only way back into the box is `paste`; the other routes stay
    // unset.
    EXPECT_FALSE(snapshot.target);
    EXPECT_FALSE(snapshot.range);
    EXPECT_FALSE(snapshot.pasteFallback);
    EXPECT_FALSE(snapshot.isWholeBox());
    EXPECT_FALSE(snapshot.sendGate);
    const auto* paste = dynamic_cast<ClipboardPasteTarget*>(snapshot.paste.get());
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->focus(), rig.field);
    EXPECT_EQ(paste->captured().plain, "teh");
    EXPECT_EQ(paste->timing(), (PasteTiming{300, 900, 5}));
    EXPECT_EQ(rig.keys->posted, std::vector<BoxKey>{BoxKey::copy});
    EXPECT_TRUE(rig.holdsUsersClipboard());

    // The application is not asked: the other form reads the same way.
    const SelectionRead again = awaitResult(r->readSelection(AppIdentity{7, QStringLiteral("other")}));
    ASSERT_TRUE(again && again.value());
    EXPECT_EQ(again.value()->text, "teh");
}

TEST_F(PasteSelectionReaderTest, ACaretReadsTheWholeBoxWithoutCopying)
{
    rig.field->selection = {3, 0};
    const auto r = reader(TextSpan{3, 0});
    // With no emptySelection set, a caret is a successful read of nothing, not an error.
    const SelectionRead unset = read(r);
    ASSERT_TRUE(unset);
    EXPECT_EQ(unset.value(), std::nullopt);

    readsWholeBox(*r);
    const SelectionRead whole = read(r);
    ASSERT_TRUE(whole && whole.value());
    EXPECT_EQ(whole.value()->text, "whole box");
    EXPECT_TRUE(rig.keys->posted.empty());
    // An empty log means the clipboard was not even saved: the zero length settles the route
    // before the store is touched.
    EXPECT_TRUE(rig.store->log.empty());

    // Its errors are the reader's.
    r->emptySelection = []() -> QCoro::Task<SelectionRead> {
        co_return SelectionRead::failure(SelectionReadError::sensitiveField);
    };
    EXPECT_EQ(errorOf(read(r)), SelectionReadError::sensitiveField);
}

TEST_F(PasteSelectionReaderTest, NothingCopiedReadsTheWholeBoxOnlyWhenNoRangeWasKnown)
{
    // Copy is still posted but changes nothing on the clipboard, so each wait below runs to its
    // timeout.
    rig.field->copyWrites = false;

    const auto unknown = reader(std::nullopt);
    readsWholeBox(*unknown);
    const SelectionRead whole = read(unknown);
    ASSERT_TRUE(whole && whole.value());
    EXPECT_EQ(whole.value()->text, "whole box");
    EXPECT_EQ(wholeBoxReads, 1);
    // The copy waited its full timeout first.
    EXPECT_GE(rig.sleeper->total(), 600);

    const auto known = reader(teh);
    readsWholeBox(*known);
    // The polls of the copies' waits (a copy given up on is watched for at longer intervals after).
    const auto polled = [&] {
        const int pollMs = PasteTiming{}.pollMs;
        // Counts only sleeps of exactly one poll, which leaves out the longer ones of the late
        // watch: 300 polls of 10 ms make 3000.
        return pollMs * int(std::count(rig.sleeper->sleeps.begin(), rig.sleeper->sleeps.end(), pollMs));
    };
    // The sleeper is shared with the first read, whose 60 polls (600 ms) must be subtracted to get
    // this copy's wait alone.
    const int slept = polled();
    const SelectionRead nothing = read(known);
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing.value(), std::nullopt);
    EXPECT_EQ(wholeBoxReads, 1);
    // A selection the box reported makes the copy due: it was waited for longer.
    EXPECT_EQ(polled() - slept, PasteTiming{}.dueCopyTimeoutMs);

    // An unknown range without the callback has nothing to fall back on, so the read succeeds
    // empty.
    const SelectionRead unsetNothing = read(reader(std::nullopt));
    ASSERT_TRUE(unsetNothing);
    EXPECT_EQ(unsetNothing.value(), std::nullopt);
}

TEST_F(PasteSelectionReaderTest, CopiesFromTheProcessWhenNoElementWasCaptured)
{
    const SelectionRead result = read(reader(std::nullopt, false));
    ASSERT_TRUE(result && result.value());
    EXPECT_EQ(result.value()->text, "teh");
    // A process names no element to paste into, so the text comes without a paste target.
    EXPECT_FALSE(result.value()->paste);
    EXPECT_FALSE(result.value()->target);
    EXPECT_FALSE(result.value()->isWholeBox());
    EXPECT_TRUE(rig.holdsUsersClipboard());

    // Any process other than 4242 counts as moved, while no known front process is a failed check.
    // The two give different errors, and both stop the read before Copy.
    front = 7;
    EXPECT_EQ(errorOf(read(reader(std::nullopt, false))), SelectionReadError::focusMoved);
    front = std::nullopt;
    EXPECT_EQ(errorOf(read(reader(std::nullopt, false))), SelectionReadError::cannotReadField);
    EXPECT_EQ(rig.keys->posted.size(), 1u); // only the first read pressed Copy

    const auto nowhere = reader(std::nullopt, false);
    // With neither an element nor a process there is no focus to check, so the read fails instead
    // of coming back empty.
    nowhere->processFocus.reset();
    EXPECT_EQ(errorOf(read(nowhere)), SelectionReadError::cannotReadField);
}

TEST_F(PasteSelectionReaderTest, AClipboardThatCannotBeSavedGivesTheSelectedTextAlone)
{
    // A promised type makes the snapshot incomplete. Copying would then risk content that could
    // not be put back, so the reader takes the text the box itself reports and presses nothing.
    rig.store->promised = {{QStringLiteral("public.tiff")}, {}};
    const SelectionRead selected = read(reader(teh));
    ASSERT_TRUE(selected && selected.value());
    EXPECT_EQ(selected.value()->text, "teh");
    EXPECT_FALSE(selected.value()->paste);
    EXPECT_TRUE(rig.keys->posted.empty());

    // Now the box reports no selected text either, and the fallback gives an empty success.
    rig.field->selection = {6, 0};
    const SelectionRead empty = read(reader(std::nullopt));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty.value(), std::nullopt);

    // A process focus has no selected text to report, so this fallback is empty too.
    const SelectionRead process = read(reader(std::nullopt, false));
    ASSERT_TRUE(process);
    EXPECT_EQ(process.value(), std::nullopt);
    // Covers all three reads: the clipboard was neither written nor restored.
    EXPECT_EQ(rig.store->writesAndRestores(), 0);
}

TEST_F(PasteSelectionReaderTest, TurnsCopyFailuresIntoReadErrors)
{
    struct Case {
        const char* name;
        std::function<void(PasteRig&)> setUp;
        SelectionReadError error;
    };
    // FakeBoxField numbers its focus checks: 1 is the reader's, 2 the Copy key's.
    const auto focusAt = [](int n, FocusCheck answer) {
        // Both lambdas copy `n` and `answer`, because the script runs long after focusAt has
        // returned. Checks other than the nth answer same: with n = 2 the reader's check passes
        // and the Copy key's does not.
        return [=](PasteRig& r) { r.field->focusScript = [=](int c) { return c == n ? answer : FocusCheck::same; }; };
    };
    const Case cases[] = {
        {"the focus moved before the copy", focusAt(1, FocusCheck::moved), SelectionReadError::focusMoved},
        {"the focus could not be read before the copy", focusAt(1, FocusCheck::failed),
         SelectionReadError::cannotReadField},
        {"the focus moved at the Copy key", focusAt(2, FocusCheck::moved), SelectionReadError::focusMoved},
        {"the focus could not be read at the Copy key", focusAt(2, FocusCheck::failed),
         SelectionReadError::cannotReadField},
        {"the Copy stroke was not posted", [](PasteRig& r) { r.keys->onPost = [](BoxKey) { return false; }; },
         SelectionReadError::cannotReadField},
        {"another writer during the read", [](PasteRig& r) { r.otherWriterAfter(Op::readPayload, 1); },
         SelectionReadError::clipboardChanged},
        {"the clipboard moves on every snapshot",
         [](PasteRig& r) {
             // Two moves are needed, as a snapshot is tried again once: a single move would be
             // absorbed by the second attempt.
             r.otherWriterAfter(Op::snapshot, 1);
             r.otherWriterAfter(Op::snapshot, 2);
         },
         SelectionReadError::clipboardChanged},
        {"the user's clipboard cannot be put back", [](PasteRig& r) { r.store->restoreSucceeds = false; },
         SelectionReadError::clipboardRestoreFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scripted steps go by call number (first snapshot, second focus check), so each case
        // needs a rig whose counts start at zero.
        PasteRig fresh(text, teh);
        c.setUp(fresh);
        // The known, non-empty range sends each case through the copy, and no whole-box callback
        // is set that could hide a failure.
        EXPECT_EQ(errorOf(read(readerOn(fresh, teh))), c.error);
    }
}
