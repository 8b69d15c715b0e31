/*
 * Runs SelectionValueWrite::write against a fake box and checks its result, the text the box ends
 * up with, the number of value writes and where the caret lands. The write replaces the box's
 * whole value to change one span, so it first has to make sure that the box can be read, holds
 * plain text and still has the expected selection. Afterwards it reads the value back to judge the
 * outcome and puts the caret behind the fix if it is not there yet. Each table row changes one
 * trait of the fake, mostly through a set-up function, so a row's result can be traced to that
 * trait.
 */
#include "capture/SelectionValueWrite.h"

#include "fakes/FakeCaretField.h"
#include "support/CapturePrinters.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace mendra;
using Field = fakes::FakeCaretField;
using Result = SelectionValueWriteResult;

namespace {

// "Hi 😀 teh cat": the emoji takes units 3 and 4, "teh" is {6, 3}.
const QString value = QString::fromUtf16(u"Hi \U0001F600 teh cat");
// Further positions the rows rely on: spaces at units 5 and 9, "cat" at {10, 3}, and a length of
// 13. A range of {11, 3} would end at 14, one unit too far.
const TextSpan teh{6, 3};

} // namespace

TEST(SelectionValueWrite, Results)
{
    const QString after = QString::fromUtf16(u"Hi \U0001F600 the cat");
    const struct {
        const char* name;
        // Used both as the box's first selection and as the span given to write(). Rows where the
        // user has moved the selection therefore change the box in setUp.
        TextSpan range;
        QString original;
        QString replacement;
        std::function<void(Field&)> setUp;
        Result result;
        QString holds; // the box's value afterwards
    } cases[] = {
        {"confirmed after an emoji", teh, "teh", "the", [](Field&) {}, Result::confirmed({6, 3}), after},
        {"box refuses the call but shows the fix", teh, "teh", "the", [](Field& f) { f.acceptsSetValue = false; },
         Result::confirmed({6, 3}), after},
        {"caret left anywhere still confirms", teh, "teh", "the", [](Field& f) { f.rangeWritesLand = false; },
         Result::confirmed({6, 3}), after},
        {"box keeps a selection", teh, "teh", "the",
         [](Field& f) {
             // The fix is in the box, but everything is selected and the caret cannot be moved, so
             // the next key typed would replace the text. That is why this is kept apart from
             // confirmed. The row below gives the same result when the first range read works and
             // the second fails: an unknown selection counts as one still there.
             f.selectsAllOnSet = true;
             f.rangeWritesLand = false;
         },
         Result::confirmedButSelected({6, 3}), after},
        {"selection unreadable afterwards", teh, "teh", "the",
         [](Field& f) { f.beforeRangeRead = [&f](int n) { f.readable = n < 2; }; },
         Result::confirmedButSelected({6, 3}), after},
        {"longer fix", teh, "teh", "the big", [](Field&) {}, Result::confirmed({6, 7}),
         QString::fromUtf16(u"Hi \U0001F600 the big cat")},
        {"empty fix deletes", {6, 4}, "teh ", "", [](Field&) {}, Result::confirmed({6, 0}),
         QString::fromUtf16(u"Hi \U0001F600 cat")},
        {"selection at the very end", {10, 3}, "cat", "dog", [](Field&) {}, Result::confirmed({10, 3}),
         QString::fromUtf16(u"Hi \U0001F600 teh dog")},
        {"selection over the emoji", {3, 2}, QString::fromUtf16(u"\U0001F600"), ":)", [](Field&) {},
         Result::confirmed({3, 2}), "Hi :) teh cat"},
        {"a lone surrogate in the fix is repaired", teh, "teh", QString::fromUtf16(u"\xDE00he"), [](Field&) {},
         Result::confirmed({6, 3}), QString::fromUtf16(u"Hi \U0001F600 \uFFFDhe cat")},
        // Written, judged by the read-back.
        {"box ignores the value", teh, "teh", "the", [](Field& f) { f.valueWritesLand = false; },
         Result::notWritten(), value},
        {"box normalises the value", teh, "teh", "the",
         [](Field& f) { f.transformOnSet = [](const QString& s) { return s.toUpper(); }; }, Result::unconfirmed(),
         after.toUpper()},
        {"read-back fails", teh, "teh", "the", [](Field& f) { f.unreadableAfterSet = true; }, Result::readBackFailed(),
         after},
        // Left unanswered: it may land whenever the box's program catches up, so what the box shows now says
        // nothing, and nothing may be written after it.
        {"unanswered, the box still shows the value before", teh, "teh", "the",
         [](Field& f) {
             // The box shows the same old value as in the row where it ignores the write, but
             // there the call was answered and the result is notWritten. Without an answer it is
             // unconfirmed, even in the next row, where the fix can be seen.
             f.answersSetValue = false;
             f.valueWritesLand = false;
         },
         Result::unconfirmed(), value},
        {"unanswered, the fix shows", teh, "teh", "the", [](Field& f) { f.answersSetValue = false; },
         Result::unconfirmed(), after},
        // The route does not apply; nothing is written.
        {"negative location", {-1, 3}, "teh", "the", [](Field&) {}, Result::notPossible(), value},
        {"negative length", {6, -1}, "", "the", [](Field&) {}, Result::notPossible(), value},
        {"end overflows", {std::numeric_limits<qint64>::max(), 1}, "t", "T", [](Field&) {}, Result::notPossible(),
         value},
        {"value not settable", teh, "teh", "the", [](Field& f) { f.valueSettableAnswer = false; },
         Result::notPossible(), value},
        {"settable unknown", teh, "teh", "the", [](Field& f) { f.valueSettableAnswer = std::nullopt; },
         Result::notPossible(), value},
        {"count unreadable", teh, "teh", "the", [](Field& f) { f.countReadable = false; }, Result::notPossible(),
         value},
        {"attributed text unreadable", teh, "teh", "the", [](Field& f) { f.attributedReadable = false; },
         Result::notPossible(), value},
        {"attributed read past its text", teh, "teh", "the",
         [](Field& f) {
             // The count claims 14 units while the attributed text has 13. The two disagree about
             // the content, so nothing is written.
             f.countOverride = f.value.size() + 1;
             f.attributedTextOverride = f.value;
         },
         Result::notPossible(), value},
        {"bold run", teh, "teh", "the",
         [](Field& f) {
             // The bold run covers "Hi", well away from the selection. It still rules the write
             // out, since the whole value is replaced and not just the selected part.
             f.runs = {{{0, 2}, {{"AXFont", QVariantMap{{"AXFontName", "Sans Bold"}}}}}};
         },
         Result::notPossible(), value},
        {"attachment", teh, "teh", "the",
         [](Field& f) {
             // U+FFFC is the character that stands for an embedded object in text. Here too it
             // lies outside the selection, at unit 0, and the expected value carries it because
             // the box must be left as it was.
             f.value[0] = QChar(0xFFFC);
         },
         Result::notPossible(), QString(value).replace(0, 1, QChar(0xFFFC))},
        {"value unreadable", teh, "teh", "the", [](Field& f) { f.valueReadable = false; }, Result::notPossible(),
         value},
        {"value differs from the attributed text", teh, "teh", "the",
         [](Field& f) { f.attributedTextOverride = QString(f.value).replace(0, 1, QChar(u'h')); }, Result::notPossible(),
         value},
        {"range one unit past the end", {11, 3}, "at", "at", [](Field&) {}, Result::notPossible(), value},
        {"no selection readable", teh, "teh", "the",
         [](Field& f) { f.beforeRangeRead = [&f](int) { f.readable = false; }; }, Result::notPossible(), value},
        // The user changed the box; nothing is written.
        {"selected text differs", teh, "tea", "the", [](Field&) {}, Result::changed(), value},
        {"selection moved by one", teh, "teh", "the", [](Field& f) { f.selection = {7, 3}; }, Result::changed(),
         value},
        {"selection grew", teh, "teh", "the", [](Field& f) { f.selection = {6, 4}; }, Result::changed(), value},
        {"focus moved", teh, "teh", "the", [](Field& f) { f.focusCheck = FocusCheck::moved; }, Result::changed(),
         value},
        {"focus unreadable", teh, "teh", "the", [](Field& f) { f.focusCheck = FocusCheck::failed; },
         Result::changed(), value},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Field box(value, c.range);
        // This comes after the box is built, because some rows store a function that refers back
        // to it; the box lives until the end of the pass, so that reference holds.
        c.setUp(box);
        EXPECT_EQ(SelectionValueWrite::write(box, c.range, c.original, c.replacement), c.result);
        EXPECT_EQ(box.value, c.holds);
        // Only notPossible and changed are decided before the write. With any other result,
        // notWritten included, the box was given a value exactly once, so a write that fails is
        // not tried again.
        const bool wrote = c.result.kind() != Result::Kind::notPossible && c.result.kind() != Result::Kind::changed;
        EXPECT_EQ(box.valueWrites.size(), wrote ? 1 : 0);
    }
}

TEST(SelectionValueWrite, AfterAWriteTheCaretFollowsTheFix)
{
    Field box(value, teh);
    ASSERT_EQ(SelectionValueWrite::write(box, teh, "teh", "these"), Result::confirmed({6, 5}));
    // The fix starts at 6 and is 5 units long, so the caret goes to 11, counted by the new length
    // and not the old one.
    EXPECT_EQ(box.selection, (TextSpan{11, 0}));

    Field emptied(value, teh);
    ASSERT_EQ(SelectionValueWrite::write(emptied, teh, "teh", ""), Result::confirmed({6, 0}));
    // With nothing put in, the caret stays where the removed text began.
    EXPECT_EQ(emptied.selection, (TextSpan{6, 0}));
}

TEST(SelectionValueWrite, TheCaretIsMovedOnlyWhereTheBoxDidNotLeaveItAfterTheFix)
{
    const struct {
        const char* name;
        TextSpan range;
        QString original;
        bool selectsAllOnSet;
        // The range writes the box should receive. An empty list means the caret was already
        // right: "CAT" ends at 10 + 3 = 13, which is also the end of the text. For "TEH" the end
        // is 9 while the box leaves its caret at 13, so one move is needed.
        QList<TextSpan> moves;
    } cases[] = {
        {"the fix ends the text, the box leaves its caret at the end", {10, 3}, "cat", false, {}},
        {"the fix ends the text, the box selects all of it", {10, 3}, "cat", true, {{13, 0}}},
        {"the fix is inside the text, the box leaves its caret at the end", teh, "teh", false, {{9, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Field box(value, c.range);
        box.selectsAllOnSet = c.selectsAllOnSet;
        // Upper case keeps the length, so the text stays 13 units long and the positions in the
        // table hold after the write.
        const QString fix = c.original.toUpper();
        EXPECT_EQ(SelectionValueWrite::write(box, c.range, c.original, fix),
                  Result::confirmed({c.range.location, fix.size()}));
        EXPECT_EQ(box.rangeWrites, c.moves);
        EXPECT_EQ(box.selection, (TextSpan{c.range.location + fix.size(), 0}));
    }
}

TEST(SelectionValueWrite, LimitIsInUtf16CodeUnits)
{
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    // 3 + 1998 * 2 + 1 = 4000. Counted as whole characters it would be only 2002, so a limit that
    // counted those would also let the longer text below through.
    QString full = QStringLiteral("teh") + emoji.repeated(1998) + u'x'; // 4000 units
    ASSERT_EQ(full.size(), 4000);
    Field atLimit(full, {0, 3});
    EXPECT_EQ(SelectionValueWrite::write(atLimit, {0, 3}, "teh", "the"), Result::confirmed({0, 3}));

    // One more unit makes 4001, and the write is turned down before the box is touched.
    Field over(full + u'y', {0, 3});
    EXPECT_EQ(SelectionValueWrite::write(over, {0, 3}, "teh", "the"), Result::notPossible());
    EXPECT_TRUE(over.valueWrites.isEmpty());
}

// Rebuilding the value around half of a character would write U+FFFD outside the selection and still read back
// as confirmed: such a span is refused.
TEST(SelectionValueWrite, SpanEdgeInsideASurrogatePairIsRefused)
{
    // The emoji fills units 3 and 4, so an edge at 4 falls between its halves. The first span
    // starts there, the second ends there (2 + 2), and the third is empty but stands there.
    const struct {
        const char* name;
        TextSpan range;
    } cases[] = {
        {"starts inside", {4, 2}},
        {"ends inside", {2, 2}},
        {"caret inside", {4, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Field box(value, c.range);
        // Taken from the value itself, so it matches the selected text. A mismatch would give
        // changed, so notPossible can only come from the split character.
        const QString original = value.mid(c.range.location, c.range.length);
        EXPECT_EQ(SelectionValueWrite::write(box, c.range, original, "x"), Result::notPossible());
        EXPECT_EQ(box.value, value);
        EXPECT_TRUE(box.valueWrites.isEmpty());
    }
}

TEST(SelectionValueWrite, SplitsSurrogatePair)
{
    // Only 4 lies between the two halves; 3 is just before the emoji and 5 just after it.
    EXPECT_FALSE(SelectionValueWrite::splitsSurrogatePair(value, 0));
    EXPECT_FALSE(SelectionValueWrite::splitsSurrogatePair(value, 3));
    EXPECT_TRUE(SelectionValueWrite::splitsSurrogatePair(value, 4));
    EXPECT_FALSE(SelectionValueWrite::splitsSurrogatePair(value, 5));
    // Positions at the end or below zero have no unit on one side, so they answer false and
    // callers may ask without checking the range first.
    EXPECT_FALSE(SelectionValueWrite::splitsSurrogatePair(value, value.size()));
    EXPECT_FALSE(SelectionValueWrite::splitsSurrogatePair(value, -1));
    // Lone halves are no pair to split.
    EXPECT_FALSE(SelectionValueWrite::splitsSurrogatePair(QString::fromUtf16(u"a\xD83D" u"b"), 2));
    // Position 1 has a half on each side, but in the wrong order: a pair is a high half followed
    // by a low one.
    EXPECT_FALSE(SelectionValueWrite::splitsSurrogatePair(QString::fromUtf16(u"\xDE00\xD83D"), 1));
}
