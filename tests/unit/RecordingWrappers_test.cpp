/*
 * Wraps in-memory fakes in the recording classes and checks two things at once: what still reaches
 * the fake behind the wrapper, and what the wrapper notes about the run. The tests change the fake
 * between calls, so a stored answer can be told from one asked for again. Most calls are passed on
 * unchanged, while pastes, pasteboard writes and reads of the selected text are held back. The key
 * recorder shares its box with the field recorder: a posted select-all starts the box's watch on
 * range reads, and a later key or a range write ends it.
 */
#include <QCoroTask>
#include "fakes/FakeBoxField.h"
#include "fakes/FakeFocusSystem.h"
#include "fakes/FakeKeyStroker.h"
#include "fakes/FakePasteboardStore.h"
#include "probe/RecordingBoxField.h"
#include "probe/RecordingFocusSystem.h"
#include "probe/RecordingKeys.h"
#include "probe/RecordingPasteboard.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;
using namespace mendra::fakes;
using FocusPair = FakeFocusSystem::FocusPair;

TEST(RecordingFocusSystem, TimesTheFirstElementAndTheFirstRangeFromTheRunsStart)
{
    auto inner = std::make_shared<FakeFocusSystem>();
    auto box = std::make_shared<FakeBoxField>();
    // The read number decides the answer, so the element turns up on the second read and the range
    // on the third. That gives each of the two times a read of its own.
    inner->focusScript = [box](int read) -> FocusPair {
        if (read == 1)
            return {nullptr, std::nullopt};
        if (read == 2)
            return {box, std::nullopt};
        return {box, TextSpan{1, 0}};
    };
    double now = 100;
    // The run starts at 90 while the clock already shows 100, so times are counted from the start
    // passed in and not from when the wrapper was built.
    RecordingFocusSystem system(inner, [&now] { return now; }, 90);
    EXPECT_FALSE(system.enableResult) << "no request made";

    // This read finds no element, so it counts as a read but sets no time.
    now = 100.4;
    system.focus(4242);
    EXPECT_EQ(system.reads, 1);
    EXPECT_FALSE(system.msElement);
    now = 102.5;
    EXPECT_EQ(system.focus(4242).first, box);
    EXPECT_EQ(system.msElement, 13) << "12.5 rounds away from zero";
    EXPECT_FALSE(system.msRange);
    // The range first shows here, at 150 - 90 = 60. The read at 200 would give 110, so the
    // unchanged values below prove that only the first sighting is timed.
    now = 150;
    EXPECT_EQ(system.focus(4242).second, (TextSpan{1, 0}));
    now = 200;
    system.focus(4242);
    EXPECT_EQ(system.msElement, 13);
    EXPECT_EQ(system.msRange, 60);
    EXPECT_EQ(system.reads, 4);

    inner->switchedOn = true;
    EXPECT_TRUE(system.enableAccessibility(4242));
    EXPECT_EQ(system.enableResult, true);
    system.pause(50);
    EXPECT_EQ(inner->pauses, std::vector<int>{50});
    EXPECT_EQ(system.frontmostPID(), 4242);

    // The start comes first: 9 - 10 would be -1, and it is held at 0.
    EXPECT_EQ(elapsedMs(10, 9), 0) << "a clock that went back counts nothing";
}

TEST(RecordingBoxField, KeepsTheFirstLostFocusForTheRestOfTheRun)
{
    for (const FocusCheck lost : {FocusCheck::moved, FocusCheck::failed}) {
        auto inner = std::make_shared<FakeBoxField>(QStringLiteral("abc"));
        RecordingBoxField box(inner);
        EXPECT_EQ(box.focusCheck(), FocusCheck::same);
        EXPECT_TRUE(box.isSameFocus());
        EXPECT_FALSE(box.focusLost);
        // One question came from focusCheck() and one from isSameFocus(), so both go through to
        // the field as long as the focus is held.
        const int asked = inner->focusChecks;
        EXPECT_EQ(asked, 2) << "a same answer is asked again";

        inner->focus = lost;
        EXPECT_EQ(box.focusCheck(), lost);
        inner->focus = FocusCheck::same; // the focus came back
        EXPECT_EQ(box.focusCheck(), lost);
        EXPECT_FALSE(box.isSameFocus());
        EXPECT_TRUE(box.focusLost);
        // Only the check that found the loss reached the field. The later ones were answered from
        // the stored result, even though the field says same again.
        EXPECT_EQ(inner->focusChecks, asked + 1);
    }
}

TEST(RecordingBoxField, RecordsRangesOnlyWhileASelectAllIsWatched)
{
    auto inner = std::make_shared<FakeBoxField>(QStringLiteral("abcdef"), TextSpan{2, 0});
    RecordingBoxField box(inner);
    // Without a watch the range is still read, but nothing is recorded.
    box.selectedRange();
    EXPECT_FALSE(box.afterSelectAll);
    EXPECT_EQ(box.rangeReadsAfterSelectAll, 0);

    box.watchingSelectAll = true;
    inner->selection = {0, 3};
    box.selectedRange();
    inner->selection = {0, 6};
    EXPECT_EQ(box.selectedRange(), (TextSpan{0, 6}));
    // The outer optional tells whether a read took place, the inner one whether it gave a range.
    // The later {0, 6} has replaced {0, 3}, so the last read is the one kept.
    EXPECT_EQ(box.afterSelectAll, std::optional<std::optional<TextSpan>>(TextSpan{0, 6}));
    EXPECT_EQ(box.rangeReadsAfterSelectAll, 2);

    inner->rangeReadable = false;
    box.selectedRange();
    ASSERT_TRUE(box.afterSelectAll);
    EXPECT_FALSE(*box.afterSelectAll) << "read, but nothing came back";
    EXPECT_EQ(box.rangeReadsAfterSelectAll, 3);

    inner->rangeReadable = true;
    // Setting a range is passed on and ends the watch, so the read after it leaves the count at 3.
    EXPECT_TRUE(box.setSelectedRange({2, 0}));
    EXPECT_FALSE(box.watchingSelectAll);
    EXPECT_EQ(inner->selection, (TextSpan{2, 0}));
    box.selectedRange();
    EXPECT_EQ(box.rangeReadsAfterSelectAll, 3);
}

TEST(RecordingBoxField, KeepsTheFirstValueAndNeverReadsTheSelectedText)
{
    auto inner = std::make_shared<FakeBoxField>(QStringLiteral("first"), TextSpan{0, 5});
    RecordingBoxField box(inner);
    EXPECT_FALSE(box.axSelectedText()) << "even with text selected";

    // A failed read must not take the place of the first value. It stays open until a read
    // succeeds, and "second" then no longer replaces it.
    inner->valueReadable = false;
    EXPECT_FALSE(box.value());
    EXPECT_FALSE(box.firstValue);
    inner->valueReadable = true;
    EXPECT_EQ(box.value(), QStringLiteral("first"));
    inner->text = QStringLiteral("second");
    EXPECT_EQ(box.value(), QStringLiteral("second"));
    EXPECT_EQ(box.firstValue, QStringLiteral("first"));

    // The remaining attributes come straight from the field behind; the count of 6 is the length
    // of "second", the current text, not of the first value.
    inner->roleRead = AttributeRead::value(QStringLiteral("AXTextField"));
    inner->labelList = QStringList{QStringLiteral("Subject")};
    inner->secureInput = true;
    EXPECT_EQ(box.role(), inner->roleRead);
    EXPECT_EQ(box.subrole(), inner->subroleRead);
    EXPECT_EQ(box.labels(), inner->labelList);
    EXPECT_TRUE(box.secureInputEnabled());
    EXPECT_EQ(box.characterCount(), 6);
}

TEST(RecordingKeys, NeverPostsPasteAndCountsOnlyWhatWasPosted)
{
    auto inner = std::make_shared<FakeKeyStroker>();
    auto box = std::make_shared<RecordingBoxField>(std::make_shared<FakeBoxField>(QStringLiteral("abc")));
    RecordingKeys keys(inner, box);

    EXPECT_FALSE(keys.post({BoxKey::paste}));
    EXPECT_FALSE(keys.post({BoxKey::paste}));
    EXPECT_TRUE(inner->posted.empty());
    // Two refused pastes show as 2 in the third and fifth fields, although the fake was handed no
    // key.
    EXPECT_EQ(keys.counts, (ProbeKeys{0, 0, 2, 0, 2}));

    // A select-all that could not be posted leaves no trace: no count, no log entry and no watch
    // on the box.
    inner->postSucceeds = false;
    EXPECT_FALSE(keys.post({BoxKey::selectAll}));
    EXPECT_FALSE(box->watchingSelectAll);
    EXPECT_EQ(keys.counts.selectAll, 0);
    EXPECT_TRUE(keys.log.isEmpty());

    inner->postSucceeds = true;
    EXPECT_TRUE(keys.post({BoxKey::selectAll}));
    EXPECT_TRUE(box->watchingSelectAll);
    // The copy ends the watch that select-all began. The second select-all starts it anew, and the
    // right arrow ends it again.
    EXPECT_TRUE(keys.post({BoxKey::copy}));
    EXPECT_FALSE(box->watchingSelectAll);
    EXPECT_TRUE(keys.post({BoxKey::selectAll}));
    EXPECT_TRUE(keys.post({BoxKey::rightArrow}));
    EXPECT_FALSE(box->watchingSelectAll);
    EXPECT_EQ(keys.log, (QStringList{"A", "C", "A", "R"}));
    EXPECT_EQ(keys.counts, (ProbeKeys{2, 1, 2, 1, 2}));
    EXPECT_EQ(inner->count(BoxKey::paste), 0);
}

TEST(RecordingPasteboard, RefusesWritesButRestoresAndKeepsTheLastCopyWithText)
{
    auto inner = std::make_shared<FakePasteboardStore>();
    inner->otherWriterText(QStringLiteral("user's"));
    // Taken before the wrapper is used, this serves as proof that refused writes change nothing
    // and as the content to restore at the end.
    const PasteboardSnapshot users = QCoro::waitFor(inner->snapshot());
    RecordingPasteboard pasteboard(inner);

    EXPECT_FALSE(pasteboard.write(PastePayload{QStringLiteral("fix"), {}, CopyFormat::plain}));
    EXPECT_FALSE(pasteboard.write(PastePayload{}));
    EXPECT_EQ(pasteboard.writes, 2);
    EXPECT_TRUE(inner->written.empty());
    EXPECT_EQ(QCoro::waitFor(inner->snapshot()), users);

    inner->otherWriter({{{FakePasteboardStore::plainType, QByteArray("copied")},
                         {QStringLiteral("public.html"), QByteArray("<b>copied</b>")}}});
    const qint64 count = inner->changeCount();
    EXPECT_EQ(pasteboard.changeCount(), count);
    ASSERT_TRUE(pasteboard.readPayload());
    // The copy is read in a coroutine, so it is waited for before copied and shape are looked at.
    QCoro::waitFor(pasteboard.copyRead());
    ASSERT_TRUE(pasteboard.copied);
    EXPECT_EQ(pasteboard.copied->plain, QStringLiteral("copied"));
    EXPECT_EQ(pasteboard.shape, QCoro::waitFor(inner->snapshot()));

    inner->otherWriter({{{FakePasteboardStore::plainType, QByteArray()}}});
    ASSERT_TRUE(pasteboard.readPayload()) << "the answer is passed on";
    QCoro::waitFor(pasteboard.copyRead());
    EXPECT_EQ(pasteboard.copied->plain, QStringLiteral("copied")) << "an empty copy replaces nothing";
    // The shape also stays that of the earlier copy, whose one item held two types, plain text and
    // HTML.
    EXPECT_EQ(pasteboard.shape->items.first().size(), 2);

    // Unlike write(), restore() reaches the store, so the user's content can be put back.
    EXPECT_TRUE(pasteboard.restore(users));
    EXPECT_EQ(QCoro::waitFor(inner->snapshot()), users);
}
