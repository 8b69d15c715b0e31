/*
 * Runs the probe's copy (Select All, Copy, read, put back) on a fake editor and checks what it
 * pressed, read and restored. CopyRig wraps the rig's field, keys and store in recorders, so a
 * test can look both at the fake's state and at what passed through the probe. The cases follow
 * the order of the run: refusals before a key is pressed, failures after Select All, when the
 * caret has to be put back, and the wait for the selection. The probe must leave the user's
 * clipboard and caret as they were and write nothing of its own.
 */
#include "fakes/AwaitResult.h"
#include "probe/BoxProbeCopy.h"
#include "probe/RecordingBoxField.h"
#include "probe/RecordingKeys.h"
#include "probe/RecordingPasteboard.h"
#include "support/PasteRig.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;
using namespace mendra::fakes;
using BoxProbe::ProbeCopyResult;
using Op = FakePasteboardStore::Op;

namespace {

const QString text = QStringLiteral("Hello world");
// A position and a length: a caret after "Hel" with nothing selected.
const TextSpan caret{3, 0};

// The probe's own copy over the recording wrappers of one run, on an editor's box.
struct CopyRig : PasteRig {
    CopyRig() : PasteRig(text, caret) {}

    // The defaults describe a run that succeeds, so a test passes only what it wants to be
    // different.
    ProbeCopyResult copy(AttributeRead role = AttributeRead::value(QStringLiteral("AXTextArea")),
                         std::optional<TextSpan> at = caret, PasteTiming timing = {})
    {
        return awaitResult(BoxProbe::probeCopy(box, role, at, pasteboard, recordingKeys, sleeper, timing, log()));
    }

    // Declared before `recordingKeys`, which is given this box; members are initialised in the
    // order of declaration.
    std::shared_ptr<RecordingBoxField> box = std::make_shared<RecordingBoxField>(field);
    std::shared_ptr<RecordingKeys> recordingKeys = std::make_shared<RecordingKeys>(keys, box);
    std::shared_ptr<RecordingPasteboard> pasteboard = std::make_shared<RecordingPasteboard>(store);
};

// The application refuses `key`: its stroke cannot be posted.
void refuses(PasteRig& r, BoxKey key)
{
    // Taken by value before the handler is replaced, because the new one calls it for every other
    // key.
    auto perform = r.keys->onPost;
    // For the refused key the old handler is not reached, so the editor does not react to it
    // either.
    r.keys->onPost = [perform, key](BoxKey posted) { return posted != key && perform(posted); };
}

} // namespace

TEST(BoxProbeCopy, CopiesFromACollapsedCaretAndPutsEverythingBack)
{
    for (const char* role : {"AXTextArea", "AXTextField", "AXWebArea"}) {
        SCOPED_TRACE(role);
        CopyRig r;
        EXPECT_EQ(r.copy(AttributeRead::value(QString::fromLatin1(role))),
                  (ProbeCopyResult{std::nullopt, ProbeCaretBack::restored}));
        EXPECT_EQ(r.keys->posted, (std::vector<BoxKey>{BoxKey::selectAll, BoxKey::copy}));
        EXPECT_EQ(r.recordingKeys->log, (QStringList{"A", "C"}));
        ASSERT_TRUE(r.pasteboard->copied);
        EXPECT_EQ(r.pasteboard->copied->plain, text);
        EXPECT_TRUE(r.pasteboard->shape);
        EXPECT_TRUE(r.holdsUsersClipboard());
        EXPECT_EQ(r.field->selection, caret);
        EXPECT_EQ(r.pasteboard->writes, 0);
        // Nested optionals: a reading must have been taken after Select All, and it must hold a
        // range, here {0, 11} for "Hello world".
        EXPECT_EQ(r.box->afterSelectAll, std::optional<std::optional<TextSpan>>(TextSpan{0, text.size()}));
    }
}

TEST(BoxProbeCopy, RefusesBeforePressingAnyKey)
{
    struct Case {
        const char* name;
        AttributeRead role;
        std::optional<TextSpan> at;
        std::function<void(CopyRig&)> setUp;
        ProbeCopySkip skipped;
        // Whether the run got as far as a snapshot. Role, caret and selection are judged first, so
        // those refusals leave the clipboard unread.
        bool clipboardRead;
    };
    const auto textArea = AttributeRead::value(QStringLiteral("AXTextArea"));
    const auto nothing = [](CopyRig&) {};
    const Case cases[] = {
        {"a combo box", AttributeRead::value(QStringLiteral("AXComboBox")), caret, nothing,
         ProbeCopySkip::roleNotEligible, false},
        {"no role", AttributeRead::absent(), caret, nothing, ProbeCopySkip::roleNotEligible, false},
        {"an unreadable role", AttributeRead::failed(), caret, nothing, ProbeCopySkip::roleNotEligible, false},
        {"no caret", textArea, std::nullopt, nothing, ProbeCopySkip::caretUnreadable, false},
        {"a selection", textArea, TextSpan{3, 1}, nothing, ProbeCopySkip::textSelected, false},
        {"promised data", textArea, caret,
         [](CopyRig& r) { r.store->promised = {{QStringLiteral("public.tiff")}}; }, ProbeCopySkip::clipboardNotSaveable,
         true},
        {"a clipboard that keeps changing", textArea, caret,
         [](CopyRig& r) {
             // The change count moves after the first snapshot and again after the second, so
             // trying once more does not help.
             r.store->after(Op::snapshot, 1, [&r] { ++r.store->count; });
             r.store->after(Op::snapshot, 2, [&r] { ++r.store->count; });
         },
         ProbeCopySkip::clipboardChanged, true},
        {"a focus already seen elsewhere", textArea, caret,
         [](CopyRig& r) {
             // The box sees the focus elsewhere once, then the field reports it as unchanged
             // again. The run must still refuse: one move seen counts for good.
             r.field->focus = FocusCheck::moved;
             r.box->focusCheck();
             r.field->focus = FocusCheck::same;
         },
         ProbeCopySkip::notPostedFocusMoved, true},
        {"a focus that cannot be read", textArea, caret, [](CopyRig& r) { r.field->focus = FocusCheck::failed; },
         ProbeCopySkip::notPostedFocusUnreadable, true},
        {"a Select All that cannot be posted", textArea, caret, [](CopyRig& r) { refuses(r, BoxKey::selectAll); },
         ProbeCopySkip::selectAllFailed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyRig r;
        c.setUp(r);
        EXPECT_EQ(r.copy(c.role, c.at), (ProbeCopyResult{c.skipped, std::nullopt}));
        // Holds for the refused Select All too: a stroke that could not be posted is not logged.
        EXPECT_TRUE(r.recordingKeys->log.isEmpty());
        EXPECT_EQ(r.keys->count(BoxKey::copy), 0);
        EXPECT_EQ(r.store->calls(Op::snapshot) > 0, c.clipboardRead);
        EXPECT_EQ(r.store->writesAndRestores(), 0);
    }
}

TEST(BoxProbeCopy, OnceSelectAllWasPostedTheCaretAlwaysGoesBack)
{
    struct Case {
        const char* name;
        std::function<void(CopyRig&)> setUp;
        ProbeCopySkip skipped;
        QStringList keys;
    };
    const Case cases[] = {
        {"the focus moves between Select All and Copy",
         [](CopyRig& r) { r.field->focusScript = [](int n) { return n >= 2 ? FocusCheck::moved : FocusCheck::same; }; },
         ProbeCopySkip::notPostedFocusMoved, {"A"}},
        {"the Copy stroke cannot be posted", [](CopyRig& r) { refuses(r, BoxKey::copy); },
         ProbeCopySkip::notPostedKeyFailed, {"A"}},
        {"the application copies nothing", [](CopyRig& r) { r.field->copyWrites = false; },
         ProbeCopySkip::nothingCopied, {"A", "C"}},
        {"the user's clipboard cannot be put back", [](CopyRig& r) { r.store->restoreSucceeds = false; },
         ProbeCopySkip::clipboardNotRestored, {"A", "C"}},
        {"another program writes during the read",
         [](CopyRig& r) { r.store->after(Op::readPayload, 1, [&r] { r.otherWrites(); }); },
         ProbeCopySkip::clipboardChanged, {"A", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyRig r;
        c.setUp(r);
        const ProbeCopyResult result = r.copy();
        EXPECT_EQ(result.skipped, c.skipped);
        // Either outcome will do here; what counts is that putting the caret back was tried and
        // reported.
        ASSERT_TRUE(result.caretBack);
        // Only the beginning is compared, which leaves room for strokes made later to put the
        // caret back.
        EXPECT_EQ(r.recordingKeys->log.mid(0, c.keys.size()), c.keys);
        EXPECT_EQ(r.pasteboard->writes, 0);
    }

    CopyRig lost;
    lost.store->restoreSucceeds = false;
    lost.copy();
    EXPECT_TRUE(lost.loggedRestoreFailure());
}

TEST(BoxProbeCopy, WaitsForTheSelectionOnlyAsLongAsTheTimingAllows)
{
    CopyRig r;
    r.field->selectAllWorks = false; // no selection ever shows; the copy is tried all the same
    const ProbeCopyResult result = r.copy();
    EXPECT_EQ(result, (ProbeCopyResult{ProbeCopySkip::nothingCopied, ProbeCaretBack::restored}));
    // Fatal, because the next line takes 60 elements and would run past the end of a shorter list.
    ASSERT_GE(r.sleeper->sleeps.size(), 60u);
    EXPECT_EQ(std::vector<int>(r.sleeper->sleeps.begin(), r.sleeper->sleeps.begin() + 60), std::vector<int>(60, 10));
    EXPECT_EQ(r.keys->count(BoxKey::copy), 1);
    // One read at once and one after each of the 60 waits of 10 ms, 600 ms in all: 1 + 60 = 61.
    EXPECT_EQ(r.box->rangeReadsAfterSelectAll, 61);

    CopyRig once;
    once.field->selectAllWorks = false;
    PasteTiming noWait;
    // No time to wait still means one read of the selection, and Copy is pressed all the same.
    noWait.copyTimeoutMs = 0;
    once.copy(AttributeRead::value(QStringLiteral("AXTextArea")), caret, noWait);
    EXPECT_EQ(once.box->rangeReadsAfterSelectAll, 1);
    EXPECT_EQ(once.keys->count(BoxKey::copy), 1);
}
