/*
 * Exercises the path for a text box that has a caret but no selection: capture the whole value,
 * check the box again before its text is sent, then write the corrected text back. A successful
 * capture yields a snapshot whose sendGate and caretWrite hold the field and look at its live
 * state on each call. The static gate() and write() take the same inputs explicitly, so their
 * verdicts can be tested one by one. Most tables start from a fresh plain FakeCaretField, change
 * one or two of its properties and compare the exact outcome.
 */
#include "capture/CaretCapture.h"
#include "capture/CaretMessages.h"

#include "fakes/FakeCaretField.h"
#include "support/CapturePrinters.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mendra;
using Field = fakes::FakeCaretField;
using Refusal = CaretPolicy::Refusal;
using Kind = CaretCapture::Result::Kind;

namespace {

// Holds 23 UTF-16 units, which the run ranges in the cases below rely on; the corrected sentence
// has the same length.
const QString text = QStringLiteral("Teh cat sat on teh mat.");

// Spans are start and length, so {4, 0} is a caret before "cat" with nothing selected, the state a
// capture needs.
std::shared_ptr<Field> field(QString value = text)
{
    return std::make_shared<Field>(std::move(value), TextSpan{4, 0});
}

// Nests the name under AXFont, the shape in which a run carries its font. A name containing Bold
// is enough to make the run count as formatted.
QVariantMap font(const QString& name)
{
    return {{QStringLiteral("AXFont"), QVariantMap{{QStringLiteral("AXFontName"), name}}}};
}

// What `read` gave: "snapshot", "nothing" or the error's case name.
std::string readOutcome(const SelectionRead& read)
{
    // There are two layers to unpack: the read may have failed, and a read that succeeded may
    // still hold no snapshot.
    if (!read)
        return read.error().description().toStdString();
    return read.value() ? "snapshot" : "nothing";
}

} // namespace

TEST(CaretMessages, Sentences)
{
    // The sentences are compared word for word, so a change of wording has to be made here as
    // well.
    EXPECT_EQ(CaretMessages::tooLong(), "This box is too long. Select the part to fix");
    EXPECT_EQ(CaretMessages::cannotRead(), "Couldn't read this box. Select the text instead");
    EXPECT_EQ(CaretMessages::cannotReadAtWrite(), "Couldn't read this box. Nothing changed");
    EXPECT_EQ(CaretMessages::formatted(), "This box has formatting. Select the text instead");
}

TEST(CaretCapture, CapturesTheWholeValueWithItsRoutes)
{
    auto box = field();
    const CaretCapture::Result result = CaretCapture::capture(box);
    ASSERT_EQ(result.kind(), Kind::captured);
    const SelectionSnapshot& snapshot = *result.snapshot();
    EXPECT_EQ(snapshot.text, text);
    // Compares the pointers: the snapshot refers to this very field, not to a copy with equal
    // contents.
    EXPECT_EQ(snapshot.target, box);
    EXPECT_EQ(snapshot.range, (TextSpan{0, text.size()}));
    // The routes are callables that convert to bool, so this asks whether each one is set. A caret
    // capture sets the gate and the direct write and leaves the paste routes empty.
    EXPECT_TRUE(snapshot.sendGate);
    EXPECT_TRUE(snapshot.caretWrite);
    EXPECT_FALSE(snapshot.paste);
    EXPECT_FALSE(snapshot.pasteFallback);
    EXPECT_FALSE(snapshot.boxPaste);
    EXPECT_TRUE(snapshot.isWholeBox());
    EXPECT_EQ(box->rangeReads, 3); // before, inside and after the policy checks

    // The routes hold the field and check it afresh each time.
    EXPECT_EQ(snapshot.sendGate(), SendGate::pass);
    EXPECT_EQ(snapshot.sendGate(), SendGate::pass);
    const QString fixed = QStringLiteral("The cat sat on the mat.");
    // The confirmed span describes the new text, from 0 over its full length, and not the text it
    // replaced.
    EXPECT_EQ(snapshot.caretWrite(fixed), CaretWriteResult::confirmed({0, fixed.size()}));
    EXPECT_EQ(box->value, fixed);
}

TEST(CaretCapture, RefusalsAndHowReadReportsThem)
{
    const struct {
        const char* name;
        std::function<void(Field&)> setUp;
        Kind kind;
        // Filled in for Kind::refused alone; unavailable and nothingToFix carry no refusal.
        std::optional<Refusal> refusal;
        // read() condenses the outcome. Boxes that are not text, secure, search or not settable
        // become "nothing", while a selection, a sensitive, overlong or formatted box and a failed
        // read each keep an error name.
        std::string read;
    } cases[] = {
        {"plain box", [](Field&) {}, Kind::captured, {}, "snapshot"},
        {"selection unreadable", [](Field& f) { f.readable = false; }, Kind::unavailable, {}, "cannotReadField"},
        {"a selection", [](Field& f) { f.selection = {0, 3}; }, Kind::refused, Refusal::selectionChanged,
         "selectionChanged"},
        {"not a text box", [](Field& f) { f.roleRead = AttributeRead::value("AXGroup"); }, Kind::refused,
         Refusal::notText, "nothing"},
        {"secure field", [](Field& f) { f.subroleRead = AttributeRead::value("AXSecureTextField"); },
         Kind::refused, Refusal::secure, "nothing"},
        {"search field", [](Field& f) { f.subroleRead = AttributeRead::value("AXSearchField"); }, Kind::refused,
         Refusal::search, "nothing"},
        {"missing subrole", [](Field& f) { f.subroleRead = AttributeRead::absent(); }, Kind::captured, {},
         "snapshot"},
        {"subrole unreadable", [](Field& f) { f.subroleRead = AttributeRead::failed(); }, Kind::unavailable, {},
         "cannotReadField"},
        {"not settable", [](Field& f) { f.valueSettableAnswer = false; }, Kind::refused,
         Refusal::valueNotSettable, "nothing"},
        {"secret label", [](Field& f) { f.labelList = QStringList{"Message", "API key"}; }, Kind::refused,
         Refusal::sensitive, "sensitiveField"},
        {"secure input", [](Field& f) { f.secureInput = true; }, Kind::refused, Refusal::sensitive,
         "sensitiveField"},
        {"labels unreadable", [](Field& f) { f.labelList = std::nullopt; }, Kind::unavailable, {},
         "cannotReadField"},
        {"count over the limit", [](Field& f) { f.countOverride = 4001; }, Kind::refused, Refusal::tooLarge,
         "fieldTooLong"},
        {"attributed text unreadable", [](Field& f) { f.attributedReadable = false; }, Kind::unavailable, {},
         "cannotReadField"},
        {"bold word", [](Field& f) { f.runs = {{{4, 3}, font("Helvetica-Bold")}}; }, Kind::refused,
         Refusal::formatted, "formattedField"},
        {"link", [](Field& f) { f.runs = {{{0, 23}, {{"AXLink", 1}}}}; }, Kind::refused, Refusal::formatted,
         "formattedField"},
        {"spelling marks only", [](Field& f) { f.runs = {{{0, 3}, {{"AXMisspelled", true}}}}; }, Kind::captured,
         {}, "snapshot"},
        {"attachment", [](Field& f) { f.value[4] = QChar(0xFFFC); },
         Kind::refused, Refusal::formatted, "formattedField"},
        {"value unreadable", [](Field& f) { f.valueReadable = false; }, Kind::unavailable, {},
         "cannotReadField"},
        {"only white space", [](Field& f) { f.value = QStringLiteral(" \n\t \u00a0\n"); }, Kind::nothingToFix, {},
         "nothing"},
        {"empty", [](Field& f) { f.value.clear(); }, Kind::nothingToFix, {}, "nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = field();
        c.setUp(*box);
        const CaretCapture::Result result = CaretCapture::capture(box);
        EXPECT_EQ(result.kind(), c.kind);
        EXPECT_EQ(result.refusal(), c.refusal);
        // A snapshot must exist exactly when the kind is captured, so callers can rely on either
        // one.
        EXPECT_EQ(result.snapshot().has_value(), c.kind == Kind::captured);

        // Uses a second box with the same setup, so that nothing the first call did to the fake,
        // such as its count of range reads, carries over.
        auto again = field();
        c.setUp(*again);
        EXPECT_EQ(readOutcome(CaretCapture::read(again)), c.read);
    }
}

TEST(CaretCapture, LimitCountsUtf16CodeUnits)
{
    // 2000 emoji are 2000 characters but 4000 code units: still inside the limit.
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    auto atLimit = field(emoji.repeated(2000));
    EXPECT_EQ(CaretCapture::capture(atLimit).kind(), Kind::captured);

    // One more unit makes 4001, just over the limit.
    auto over = field(emoji.repeated(2000) + u'a');
    EXPECT_EQ(readOutcome(CaretCapture::read(over)), "fieldTooLong");

    // A box whose own count is within the limit but whose value is not.
    auto lying = field(QString(4001, u'a'));
    // The reported count and the attributed text both stop at 4000 and pass, so the refusal has to
    // come from measuring the 4001-unit value itself.
    lying->countOverride = 4000;
    lying->attributedTextOverride = QString(4000, u'a');
    const CaretCapture::Result result = CaretCapture::capture(lying);
    EXPECT_EQ(result.kind(), Kind::refused);
    EXPECT_EQ(result.refusal(), Refusal::tooLarge);
}

TEST(CaretCapture, SelectionMadeBetweenTheRangeReads)
{
    // Read 1 still sees the caret. Read 2 falls inside the policy check and read 3 after it, and a
    // selection appearing at either must stop the capture.
    for (int read : {2, 3}) {
        SCOPED_TRACE(read);
        auto box = field();
        // The hook is stored in the box, so it captures the shared pointer by reference; a copy
        // would make the box own itself and never be freed.
        box->beforeRangeRead = [&box, read](int n) {
            if (n == read)
                box->selection = {0, 3};
        };
        const CaretCapture::Result result = CaretCapture::capture(box);
        EXPECT_EQ(result.kind(), Kind::refused);
        EXPECT_EQ(result.refusal(), Refusal::selectionChanged);
    }
    auto box = field();
    // Reads 1 and 2 succeed and read 3 fails. A range that cannot be read gives unavailable, not a
    // refusal.
    box->beforeRangeRead = [&box](int n) { box->readable = n < 3; };
    EXPECT_EQ(CaretCapture::capture(box).kind(), Kind::unavailable);
}

TEST(CaretCapture, GateVerdicts)
{
    const QString value = text;
    const struct {
        const char* name;
        // The count and attributed text stand for what the box reported at the capture. If either
        // disagrees with the value, the verdict is cannotCheck, even though the box itself has not
        // changed.
        qint64 count;
        QString attributedText;
        std::function<void(Field&)> change;
        // A caret that moved still passes, because the whole value is used wherever the caret
        // stands; a selection with a length does not.
        SendGate verdict;
    } cases[] = {
        {"unchanged", value.size(), value, [](Field&) {}, SendGate::pass},
        {"count disagreed at the capture", value.size() + 1, value, [](Field&) {}, SendGate::cannotCheck},
        {"attributed text disagreed at the capture", value.size(), value.toUpper(), [](Field&) {},
         SendGate::cannotCheck},
        {"turned secret", value.size(), value, [](Field& f) { f.labelList = QStringList{"One-time code", "otp"}; },
         SendGate::sensitive},
        {"secure input", value.size(), value, [](Field& f) { f.secureInput = true; }, SendGate::sensitive},
        {"labels unreadable", value.size(), value, [](Field& f) { f.labelList = std::nullopt; },
         SendGate::cannotCheck},
        {"typed into", value.size(), value, [](Field& f) { f.value += u'!'; }, SendGate::textChanged},
        {"same length, other text", value.size(), value, [](Field& f) { f.value[0] = u't'; },
         SendGate::textChanged},
        {"value unreadable", value.size(), value, [](Field& f) { f.readable = false; }, SendGate::cannotCheck},
        {"text selected", value.size(), value, [](Field& f) { f.selection = {0, 3}; }, SendGate::selectionChanged},
        {"caret moved", value.size(), value, [](Field& f) { f.selection = {9, 0}; }, SendGate::pass},
        {"focus moved", value.size(), value, [](Field& f) { f.focusCheck = FocusCheck::moved; }, SendGate::moved},
        {"focus unreadable", value.size(), value, [](Field& f) { f.focusCheck = FocusCheck::failed; },
         SendGate::cannotCheck},
        {"typed into and moved away", value.size(), value,
         [](Field& f) {
             f.value += u'!';
             // With two changes at once, the text comparison is reported ahead of the focus check.
             f.focusCheck = FocusCheck::moved;
         },
         SendGate::textChanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = field();
        c.change(*box);
        // The box has changed by now, while the three arguments still describe the moment of the
        // capture.
        EXPECT_EQ(CaretCapture::gate(*box, value, c.count, c.attributedText), c.verdict);
    }
}

TEST(CaretCapture, WriteResults)
{
    const QString value = text;
    const QString fix = QStringLiteral("The cat sat on the mat.");
    const TextSpan fixSpan{0, fix.size()};
    const struct {
        const char* name;
        std::function<void(Field&)> change;
        // After setValue has been tried, the result tells what reading the box back showed: the
        // fix gives confirmed, the old text notWritten, some other text unconfirmed, and a failed
        // read readBackFailed. The box's own refusal does not count against a fix that landed.
        CaretWriteResult result;
        bool written;  // setValue was called
        QString after; // what the box holds afterwards
    } cases[] = {
        {"confirmed", [](Field&) {}, CaretWriteResult::confirmed(fixSpan), true, fix},
        {"refused by the box but landed", [](Field& f) { f.acceptsSetValue = false; },
         CaretWriteResult::confirmed(fixSpan), true, fix},
        {"whole value selected, caret moved to the end", [](Field& f) { f.selectsAllOnSet = true; },
         CaretWriteResult::confirmed(fixSpan), true, fix},
        {"whole value stays selected",
         [](Field& f) {
             f.selectsAllOnSet = true;
             // Setting the value selects all of it, and with range writes ignored the caret cannot
             // be moved to the end. The text is still confirmed, and the result adds that it
             // stayed selected.
             f.rangeWritesLand = false;
         },
         CaretWriteResult::confirmedButSelected(fixSpan), true, fix},
        {"accepted but nothing changed", [](Field& f) { f.valueWritesLand = false; },
         CaretWriteResult::notWritten(), true, value},
        {"box rewrites the text", [](Field& f) { f.transformOnSet = [](const QString& s) { return s.toUpper(); }; },
         CaretWriteResult::unconfirmed(), true, fix.toUpper()},
        {"unreadable after the write", [](Field& f) { f.unreadableAfterSet = true; },
         CaretWriteResult::readBackFailed(), true, fix},
        // Left unanswered, it may still land: never "nothing changed", whatever the box shows now.
        {"unanswered, the box still shows the text before",
         [](Field& f) {
             f.answersSetValue = false;
             f.valueWritesLand = false;
         },
         CaretWriteResult::unconfirmed(), true, value},
        // Every check before the write leaves the box alone.
        {"count unreadable", [](Field& f) { f.countReadable = false; }, CaretWriteResult::unreadable(), false,
         value},
        {"count over the limit", [](Field& f) { f.countOverride = 4001; }, CaretWriteResult::tooLarge(), false,
         value},
        {"attributed text unreadable", [](Field& f) { f.attributedReadable = false; },
         CaretWriteResult::unreadable(), false, value},
        {"attributed length differs from the count",
         [](Field& f) { f.attributedTextOverride = f.value.left(5); },
         CaretWriteResult::unreadable(), false, value},
        {"now bold", [](Field& f) { f.runs = {{{0, 3}, font("Helvetica Bold")}}; }, CaretWriteResult::formatted(),
         false, value},
        {"now holds an attachment",
         [](Field& f) {
             // U+FFFC is the object replacement character that marks an attachment. Placing it in
             // the attributed text alone keeps the value and all lengths unchanged, so the
             // formatting check has to find it.
             f.attributedTextOverride = f.value;
             (*f.attributedTextOverride)[3] = QChar(0xFFFC);
         },
         CaretWriteResult::formatted(), false, value},
        {"typed into", [](Field& f) { f.value += u'!'; }, CaretWriteResult::changedMeanwhile(), false,
         value + u'!'},
        {"count disagrees with the value",
         [](Field& f) {
             // Count and attributed text agree on 22 units, which gets past the check that
             // compares those two. The mismatch shows when the value turns out to have 23.
             f.countOverride = f.value.size() - 1;
             f.attributedTextOverride = f.value.chopped(1);
         },
         CaretWriteResult::changedMeanwhile(), false, value},
        {"value unreadable", [](Field& f) { f.valueReadable = false; }, CaretWriteResult::unreadable(), false,
         value},
        {"same length, other text",
         [](Field& f) {
             // "Teh" becomes "teh", so the count still fits, and the attributed text is made to
             // agree with the new value. What remains is the difference from the captured text.
             f.value[0] = u't';
             f.attributedTextOverride = f.value;
         },
         CaretWriteResult::changedMeanwhile(), false, QString(value).replace(0, 1, QChar(u't'))},
        {"attributed text disagrees with the value",
         [](Field& f) { f.attributedTextOverride = QString(f.value.size(), u'x'); }, CaretWriteResult::unreadable(),
         false, value},
        {"text selected", [](Field& f) { f.selection = {0, 3}; }, CaretWriteResult::selectionChanged(), false,
         value},
        {"focus moved", [](Field& f) { f.focusCheck = FocusCheck::moved; }, CaretWriteResult::changedMeanwhile(),
         false, value},
        {"focus unreadable", [](Field& f) { f.focusCheck = FocusCheck::failed; }, CaretWriteResult::unreadable(),
         false, value},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = field();
        c.change(*box);
        EXPECT_EQ(CaretCapture::write(*box, value, fix), c.result);
        // A write that the box refused, ignored or left unanswered still counts as one attempt; a
        // check that failed beforehand must leave none.
        EXPECT_EQ(box->valueWrites.size(), c.written ? 1 : 0);
        EXPECT_EQ(box->value, c.after);
    }
}

TEST(CaretCapture, WriteSpanCountsUtf16CodeUnits)
{
    auto box = field(QStringLiteral("ab"));
    const QString fix = QString::fromUtf16(u"a\U0001F600"); // 2 characters, 3 units
    EXPECT_EQ(CaretCapture::write(*box, QStringLiteral("ab"), fix), CaretWriteResult::confirmed({0, 3}));
    // The caret belongs after the last unit: one for "a" plus two for the surrogate pair. A count
    // of characters would give 2 and land inside the pair.
    EXPECT_EQ(box->selection, (TextSpan{3, 0}));
}

TEST(CaretCapture, TypingAfterTheCaptureStopsGateAndWrite)
{
    auto box = field();
    const CaretCapture::Result result = CaretCapture::capture(box);
    ASSERT_EQ(result.kind(), Kind::captured);
    // Both closures compare the live box with the text held since the capture, so one inserted
    // letter is enough for each to refuse.
    box->value.insert(4, u'x');
    EXPECT_EQ(result.snapshot()->sendGate(), SendGate::textChanged);
    // caretWrite runs its own checks and does not depend on the gate having been asked first.
    EXPECT_EQ(result.snapshot()->caretWrite(QStringLiteral("fixed")), CaretWriteResult::changedMeanwhile());
    EXPECT_TRUE(box->valueWrites.isEmpty());
}

TEST(CaretCapture, CaptureWithACountThatDisagreesNeverPassesTheGate)
{
    auto box = field();
    // Count and attributed text now both say 24 units while the value has 23. The capture accepts
    // this, and the disagreement surfaces at the gate.
    box->countOverride = text.size() + 1;
    box->attributedTextOverride = text + u' ';
    const CaretCapture::Result result = CaretCapture::capture(box);
    ASSERT_EQ(result.kind(), Kind::captured);
    EXPECT_EQ(result.snapshot()->sendGate(), SendGate::cannotCheck);
    box->countOverride.reset();
    box->attributedTextOverride.reset();
    EXPECT_EQ(result.snapshot()->sendGate(), SendGate::cannotCheck); // judged by what the capture saw
}
