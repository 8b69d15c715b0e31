/*
 * Drives the reader of the current selection against fakes, from finding the front application to
 * the snapshot it returns. A read passes through stages: terminals are refused by class, a
 * clipboard route may answer for good, then the focused element is asked, and last the desktop's
 * text reader, first through accessibility and then by copying. The tests set what each stage
 * finds and check the result, and many also check the call records of the later stages, since not
 * touching the keyboard, the clipboard or the text is part of the contract. The fakes are shared
 * and keep their records between reads, so a test that reads repeatedly clears them or counts on.
 */
#include "capture/BoundPasteFocus.h"
#include "capture/CaretPolicy.h"
#include "capture/ClipboardPasteTarget.h"
#include "capture/LiveSelectionReader.h"
#include "fakes/AwaitResult.h"
#include "fakes/FakeFocusSystem.h"
#include "fakes/FakeLiveFocus.h"
#include "fakes/FakeRunningApplications.h"
#include "fakes/FakeSelectedTextReader.h"
#include "fakes/FakeSelectionReader.h"
#include "support/PastePrinters.h"
#include "support/PasteRig.h"
#include "support/ReadResults.h"

#include <gtest/gtest.h>

using namespace mendra;
using namespace mendra::fakes;
using Strategy = SelectedTextStrategy;
using Call = FakeSelectedTextReader::Call;

namespace {

constexpr qint32 pid = 4242;
const QString box = QStringLiteral("I saw teh cat");
const TextSpan teh{6, 3};

// What the desktop's text reader is expected to be asked, in this order: accessibility alone
// first, and the two copying strategies together only when that gave no text. Comparing the whole
// record with these also proves that nothing was asked in between.
const Call accessibleCall{{Strategy::accessibility}, std::nullopt};
const Call copyingCall{{Strategy::menuCopy, Strategy::copyKey}, std::nullopt};

// Starts each test with a text editor in front and "teh" selected in its box. The selection is
// described twice, on the live element and on the field made from it, and a test that moves it to
// a caret has to change both. Tests alter the fakes in place, and the readers built here hold the
// same shared objects.
class LiveSelectionReaderTest : public ::testing::Test {
protected:
    LiveSelectionReaderTest()
    {
        apps->bringToFront({pid, QStringLiteral("org.gnome.TextEditor"), QStringLiteral("/usr/bin")});
        element->range = teh;
        element->text = QStringLiteral("teh");
        element->boxValue = box;
        element->field->value = box;
        element->field->selection = teh;
        focus->element = element;
    }

    // A reader whose clipboard route answers with `route` (no route by default).
    LiveSelectionReader reader()
    {
        // The callback looks at `route` when it is asked, not when the reader is built, so a test
        // can change the answer between reads. It captures the fixture, so the reader must not
        // outlive the test.
        return LiveSelectionReader(focus, apps, texts, adapters(), rig.log(), [this](qint32 asked) {
            routePids.push_back(asked);
            return route;
        });
    }
    ElectronApps::PasteAdapters adapters() { return {system, rig.store, rig.keys, rig.sleeper}; }
    // Builds a new reader for each read, so whatever carries over from one read to the next lies
    // in the fakes. The temporary reader lives to the end of the full expression, which covers the
    // wait for the result.
    SelectionRead read() { return awaitResult(reader().readSelection()); }

    // Nothing of the clipboard or the keyboard was touched.
    bool untouched() const { return rig.store->log.empty() && rig.keys->posted.empty(); }

    PasteRig rig;
    std::shared_ptr<FakeFocusSystem> system = std::make_shared<FakeFocusSystem>();
    std::shared_ptr<FakeLiveFocus> focus = std::make_shared<FakeLiveFocus>();
    std::shared_ptr<FakeLiveElement> element = std::make_shared<FakeLiveElement>();
    std::shared_ptr<FakeRunningApplications> apps = std::make_shared<FakeRunningApplications>();
    std::shared_ptr<FakeSelectedTextReader> texts = std::make_shared<FakeSelectedTextReader>();
    // Three answers are possible: a null pointer means no route and the read goes on to the
    // focused element, a reader gives the final answer, and a failure ends the read with that
    // error.
    Result<std::shared_ptr<SelectionReader>, SelectionReadError> route = std::shared_ptr<SelectionReader>();
    std::vector<qint32> routePids;
};

} // namespace

// Once the route hands over a reader, an empty answer from it does not start a second attempt
// elsewhere. The element still has "teh" selected, so a read that fell through would return text
// and not nothing.
TEST_F(LiveSelectionReaderTest, TheClipboardRoutesAnswerIsFinalEvenWhenItIsNothing)
{
    auto paste = std::make_shared<FakeSelectionReader>();
    route = std::shared_ptr<SelectionReader>(paste);

    const SelectionRead nothing = read();
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing.value(), std::nullopt);
    EXPECT_EQ(paste->reads, 1);
    EXPECT_EQ(routePids, std::vector<qint32>{pid});
    EXPECT_EQ(focus->calls, 0);
    EXPECT_TRUE(texts->calls.empty());

    // Until now the fake had no results queued and answered with nothing; the queued failure is
    // what the next read gets.
    paste->results.push_back(SelectionRead::failure(SelectionReadError::clipboardRestoreFailed));
    EXPECT_EQ(errorOf(read()), SelectionReadError::clipboardRestoreFailed);

    // The route's own refusal to capture the focus is passed on as it is.
    route = Result<std::shared_ptr<SelectionReader>, SelectionReadError>::failure(SelectionReadError::focusMoved);
    EXPECT_EQ(errorOf(read()), SelectionReadError::focusMoved);
    EXPECT_EQ(focus->calls, 0);
    EXPECT_EQ(element->reads, 0);
}

// An application passed by the caller wins over the one in front: the route sees 77 although 4242
// is in front. One reader serves both reads, so the application is looked up for each read and not
// fixed at construction.
TEST_F(LiveSelectionReaderTest, AsksTheClipboardRouteForTheGivenApplicationOrTheOneInFront)
{
    auto live = reader();
    ASSERT_TRUE(awaitResult(live.readSelection(AppIdentity{77, QStringLiteral("x")})));
    EXPECT_EQ(routePids, std::vector<qint32>{77});

    // Without an application in front the route is not asked, and the focused element still is.
    apps->front.reset();
    // The record still holding the single 77 after this read shows that the route was skipped and
    // not asked with some default process.
    const SelectionRead result = awaitResult(live.readSelection());
    EXPECT_EQ(routePids, std::vector<qint32>{77});
    ASSERT_TRUE(result && result.value());
    EXPECT_EQ(result.value()->text, "teh");
}

// The fixture's element does not let its selection be set, so the snapshot carries a second way to
// write: a paste through the clipboard, tied to the box that had the focus during the read. The
// read itself sends no key and leaves the clipboard alone.
TEST_F(LiveSelectionReaderTest, ASelectionReadsWithItsBoxAndAPasteFallbackWhenItCannotBeSet)
{
    const SelectionRead result = read();
    ASSERT_TRUE(result && result.value());
    const SelectionSnapshot& snapshot = *result.value();
    EXPECT_EQ(snapshot.text, "teh");
    EXPECT_EQ(snapshot.range, teh);
    EXPECT_EQ(snapshot.target, element->field);
    EXPECT_EQ(element->fieldPids, std::vector<qint32>{pid});
    EXPECT_FALSE(snapshot.paste);
    EXPECT_FALSE(snapshot.isWholeBox());
    EXPECT_FALSE(snapshot.sendGate);
    EXPECT_TRUE(texts->calls.empty());
    EXPECT_TRUE(untouched());

    // The cast gives null for a target of another type, and the assertion stops the test before
    // the pointer is used.
    const auto* fallback = dynamic_cast<ClipboardPasteTarget*>(snapshot.pasteFallback.get());
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->captured().plain, "teh");
    // The bound focus remembers process and element key together, and both have to match later for
    // the paste to count as going to the same box.
    const auto bound = std::dynamic_pointer_cast<BoundPasteFocus>(fallback->focus());
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->bound(), (FocusIdentity{pid, element->elementKey}));
    EXPECT_EQ(bound->value(), box);
    EXPECT_EQ(bound->axSelectedText(), "teh");

    // The fallback's focus is whatever has the focus when it is asked.
    EXPECT_EQ(bound->focusCheck(), FocusCheck::same);
    // From here one thing changes at a time. A different key means moved; the same key in process
    // 99 also means moved; an unknown process or no focused element means failed, since then
    // sameness can be neither confirmed nor denied.
    auto other = std::make_shared<FakeLiveElement>();
    other->elementKey = ElementKey::of(QStringLiteral("another box"));
    focus->element = other;
    EXPECT_EQ(bound->focusCheck(), FocusCheck::moved);
    // The key is put back first, so the next answer depends on the process alone.
    other->elementKey = element->elementKey;
    other->processId = 99;
    EXPECT_EQ(bound->focusCheck(), FocusCheck::moved);
    other->processId.reset();
    EXPECT_EQ(bound->focusCheck(), FocusCheck::failed);
    focus->element.reset();
    EXPECT_EQ(bound->focusCheck(), FocusCheck::failed);

    // Whether its program is in front is the window system's answer, whatever the bus says.
    EXPECT_EQ(bound->appCheck(), FocusCheck::same);
    // The focused element was removed above and the program still counted as in front, so this
    // check does not go through the element. Only the window system's front process is changed
    // here: another one is moved, none at all is failed.
    system->front = 99;
    EXPECT_EQ(bound->appCheck(), FocusCheck::moved);
    system->front.reset();
    EXPECT_EQ(bound->appCheck(), FocusCheck::failed);
}

// The paste fallback needs two things: a selection that cannot be set directly and a known process
// to bind to. Each half of the test takes one of them away.
TEST_F(LiveSelectionReaderTest, NoFallbackForASettableSelectionOrAnUnknownProcess)
{
    element->settable = true;
    const SelectionRead settable = read();
    ASSERT_TRUE(settable && settable.value());
    EXPECT_EQ(settable.value()->target, element->field);
    EXPECT_FALSE(settable.value()->pasteFallback);

    // Made unsettable again, so that the missing process is the only reason left for having no
    // fallback. The target also changes: without a process the snapshot carries the element's own
    // target and not the whole-box field.
    element->settable = false;
    element->processId.reset();
    const SelectionRead unknown = read();
    ASSERT_TRUE(unknown && unknown.value());
    EXPECT_EQ(unknown.value()->target, element->target);
    EXPECT_EQ(unknown.value()->range, teh);
    EXPECT_FALSE(unknown.value()->pasteFallback);
    EXPECT_EQ(element->fieldPids.size(), 1u); // only the settable read made a whole-box field
}

// A selected text is believed only when its length in UTF-16 units equals the length of the range.
// Otherwise the desktop's reader supplies the text, and the snapshot has no target, range or
// fallback, because nothing ties that text to a place in the box.
TEST_F(LiveSelectionReaderTest, ASelectedTextOfAnotherLengthFallsThroughWithTheRangeKnown)
{
    struct Case {
        const char* name;
        std::optional<QString> selected;
    };
    const Case cases[] = {
        {"4 units for a range of 5", QStringLiteral("abcd")},
        {"an emoji counts two units", QStringLiteral("ab\U0001F600")}, // 4 units, 3 characters
        {"no selected text", std::nullopt},
        {"an empty selected text", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        element->range = TextSpan{0, 5};
        element->text = c.selected;
        // The fake appends to its record, so without clearing it the second case would see two
        // calls and fail the comparison below.
        texts->calls.clear();
        texts->accessible = std::optional<QString>(QStringLiteral("one line\n"));
        const SelectionRead result = read();
        // The range was read, so a line ending in a line feed is no whole-line copy.
        ASSERT_TRUE(result && result.value());
        EXPECT_EQ(result.value()->text, "one line\n");
        EXPECT_FALSE(result.value()->target);
        EXPECT_FALSE(result.value()->range);
        EXPECT_FALSE(result.value()->pasteFallback);
        EXPECT_EQ(texts->calls, std::vector<Call>{accessibleCall});
    }
    // Five units that are five units are the selection.
    element->text = QStringLiteral("ab\U0001F600c");
    // "ab" is two units, the emoji two and "c" one, which makes the five of the range, so the
    // element's own text is taken and the field becomes the target again.
    const SelectionRead matching = read();
    ASSERT_TRUE(matching && matching.value());
    EXPECT_EQ(matching.value()->target, element->field);
}

// Paragraphs of a rich text box stand in its accessible text as embedded objects: the selection of two of them
// reads as two U+FFFC, a range that matches and no letters at all. Its text comes through a copy instead, with
// the user's clipboard put back, and goes back by a paste; what no copy gives is refused as formatting.
TEST_F(LiveSelectionReaderTest, ASelectionOfEmbeddedObjectsIsReadThroughACopy)
{
    // The box holds real text that only a copy can reach; the element's accessible text is set
    // apart from it below.
    const QString paragraphs = QStringLiteral("I beleive teh plan\nis redy now");
    const TextSpan all{0, paragraphs.size()};
    // Two units of range and two placeholder characters agree in length, so the length rule alone
    // would accept this as the selection. The reader has to look at the characters to know that it
    // holds no letters.
    element->range = TextSpan{0, 2};
    element->text = QStringLiteral("\uFFFC\uFFFC");
    auto rich = std::make_shared<FakeBoxField>(paragraphs, all);
    // Attached, the box responds to the rig's keys and clipboard, so the copy key posted by the
    // reader puts the selected paragraphs there.
    rich->attach(*rig.keys, *rig.store);
    // The copy finds its box through the focus system, while the first look at the selection goes
    // through the live focus. The two fakes are separate and both have to describe the focused
    // box.
    system->element = rich;
    system->range = all;

    const SelectionRead copied = read();
    ASSERT_TRUE(copied && copied.value());
    EXPECT_EQ(copied.value()->text, paragraphs);
    EXPECT_TRUE(copied.value()->paste);
    EXPECT_FALSE(copied.value()->target);
    EXPECT_EQ(system->focusPids, std::vector<qint32>{pid});
    // Exactly one key, the copy: reading must not send a paste or change the box.
    EXPECT_EQ(rig.keys->posted, std::vector<BoxKey>{BoxKey::copy});
    EXPECT_TRUE(rig.holdsUsersClipboard());
    EXPECT_TRUE(texts->calls.empty());

    // The copy key now leaves the clipboard as it was. The reader has to report the formatting,
    // not return the placeholders as text, and the user's clipboard must be intact after the
    // failed attempt too.
    rich->copyWrites = false;
    EXPECT_EQ(errorOf(read()), SelectionReadError::formattedField);
    EXPECT_TRUE(rig.holdsUsersClipboard());
    EXPECT_EQ(rich->text, paragraphs);

    // Nothing is copied out of a box whose process is unknown.
    rich->copyWrites = true;
    element->processId.reset();
    // The earlier reads left their copy keys in this record; emptied, it shows that the read below
    // posts none. The process is what a copy is bound to, so without it the box cannot be read at
    // all.
    rig.keys->posted.clear();
    EXPECT_EQ(errorOf(read()), SelectionReadError::cannotReadField);
    EXPECT_TRUE(rig.keys->posted.empty());
}

// A range of length zero means that nothing is selected, so the whole box becomes the text and the
// snapshot is marked as written from a caret. Whatever the box answers is final: the desktop's
// reader is not asked, even after a refusal.
TEST_F(LiveSelectionReaderTest, ACaretReadsTheWholeBoxAndStopsThere)
{
    // The element's range decides that this is a caret, and the field has its own selection, so
    // the two are moved together to stay consistent.
    element->range = TextSpan{3, 0};
    element->field->selection = {3, 0};
    const SelectionRead whole = read();
    ASSERT_TRUE(whole && whole.value());
    EXPECT_EQ(whole.value()->text, box);
    EXPECT_TRUE(whole.value()->caretWrite);
    EXPECT_EQ(element->fieldPids, std::vector<qint32>{pid});

    // A secure field is no case for a fix: nothing, and no clipboard or key activity at all.
    element->field->subroleRead = AttributeRead::value(QStringLiteral("AXSecureTextField"));
    const SelectionRead secure = read();
    ASSERT_TRUE(secure);
    EXPECT_EQ(secure.value(), std::nullopt);
    EXPECT_TRUE(texts->calls.empty());
    EXPECT_TRUE(untouched());

    // The whole-box refusals are the reader's errors.
    element->field->subroleRead = AttributeRead::absent();
    // The subrole is cleared before this, so the label alone decides. The two kinds of protected
    // field differ in their result: a secure subrole reads as nothing, a sensitive label as an
    // error.
    element->field->labelList = QStringList{QStringLiteral("Password")};
    EXPECT_EQ(errorOf(read()), SelectionReadError::sensitiveField);

    // The whole box is read for a process, so without one a caret has nothing to fall back on,
    // unlike a selection, which still reads with the element's target. The "Password" label is
    // still set, so this refusal comes ahead of the label's.
    element->processId.reset();
    EXPECT_EQ(errorOf(read()), SelectionReadError::cannotReadField);
    EXPECT_TRUE(texts->calls.empty());
}

// A caret in a box that counts more than the limit: too long, told by its count before anything of its text is
// read; a selection in the same box is read as any other.
TEST_F(LiveSelectionReaderTest, ACaretInABoxOverTheLimitIsTooLongBeforeItsTextIsRead)
{
    element->range = TextSpan{5000, 0};
    // The count is what the element reports, independent of the text the fake really holds, which
    // is only 13 units long. That lets the test see that the decision rests on the count.
    element->count = 5001;
    EXPECT_EQ(errorOf(read()), SelectionReadError::fieldTooLong);
    EXPECT_EQ(element->reads, 1) << "the count and the caret only";
    EXPECT_TRUE(element->fieldPids.empty()) << "no whole box read";
    EXPECT_TRUE(texts->calls.empty());

    // The count stays at 5001: the limit applies to whole-box reads from a caret and not to a
    // short selection in a long box.
    element->range = teh;
    const SelectionRead selection = read();
    ASSERT_TRUE(selection && selection.value());
    EXPECT_EQ(selection.value()->text, QStringLiteral("teh"));

    element->range = TextSpan{3, 0};
    // The limit itself is still allowed; only a count above it is refused.
    element->count = CaretPolicy::limit;
    element->field->selection = {3, 0};
    const SelectionRead whole = read();
    ASSERT_TRUE(whole && whole.value()) << "at the limit the box is read whole";
    EXPECT_EQ(whole.value()->text, box);
}

// These editors copy the whole current line when nothing is selected. Without a range the reader
// cannot tell such a line from a real selection, so it refuses before the desktop's reader is
// asked. A known range, even one that does not fit the text, is enough to lift the refusal.
TEST_F(LiveSelectionReaderTest, ALineCopyEditorWithoutARangeIsRefused)
{
    struct Case {
        const char* name;
        std::optional<QString> bundleID;
        bool noElement;
        std::optional<TextSpan> range;
        bool refused;
    };
    const Case cases[] = {
        {"a JetBrains IDE, no range", QStringLiteral("com.jetbrains.intellij"), false, std::nullopt, true},
        {"a JetBrains IDE on Linux, no focused element", QStringLiteral("jetbrains-idea"), true, std::nullopt, true},
        {"VS Code on Linux", QStringLiteral("Code"), false, std::nullopt, true},
        {"Sublime Text", QStringLiteral("com.sublimetext.4"), false, std::nullopt, true},
        {"a JetBrains IDE with a range of another text", QStringLiteral("jetbrains-idea"), false, TextSpan{0, 5},
         false},
        {"the fourth editor of the clipboard table is not refused", QStringLiteral("Cursor"), false, std::nullopt,
         false},
        {"another application", QStringLiteral("org.gnome.TextEditor"), false, std::nullopt, false},
        {"no bundle identifier", std::nullopt, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apps->front = AppIdentity{pid, c.bundleID};
        focus->element = c.noElement ? nullptr : element;
        // For the row with {0, 5} the element's text is the three units of "teh", so the lengths
        // disagree and the text comes from the desktop's reader. The range still counts as known,
        // and the editor is not refused.
        element->range = c.range;
        texts->calls.clear();
        // Has no line feed at its end, so the rule against one-line copies does not turn the
        // accepted cases into nothing.
        texts->accessible = std::optional<QString>(QStringLiteral("two words"));
        const SelectionRead result = read();
        if (c.refused) {
            EXPECT_EQ(errorOf(result), SelectionReadError::cannotVerifySelection);
            EXPECT_TRUE(texts->calls.empty());
        } else {
            ASSERT_TRUE(result && result.value());
            EXPECT_EQ(result.value()->text, "two words");
        }
    }

    // With a caret there, the whole box is read as anywhere else.
    apps->front = AppIdentity{pid, QStringLiteral("com.jetbrains.intellij")};
    focus->element = element;
    element->range = TextSpan{3, 0};
    element->field->selection = {3, 0};
    const SelectionRead whole = read();
    ASSERT_TRUE(whole && whole.value());
    EXPECT_EQ(whole.value()->text, box);
}

TEST_F(LiveSelectionReaderTest, ATerminalIsRefusedBeforeAnythingIsReadOrSent)
{
    // A terminal takes Ctrl+C as an interrupt for its job: neither the clipboard route nor a copy may reach it,
    // and its text read over the bus is no box to write back to.
    enum class Refused { no, byClass, byRole };
    // The class is checked before the element's role, and `refused` says which of the two has to
    // catch the case. That decides how much may have been asked by then.
    struct Case {
        const char* name;
        std::optional<QString> windowClass;
        bool onTheBus;     // a focused element is found
        bool terminalRole; // the focused element says it is a terminal
        Refused refused;
    };
    // A class has to match as a name and not as a fragment: "st-256color" is refused, while
    // "steam" and "konsole-profile-editor" are read. A terminal's class is enough even when the
    // focused element is an ordinary search line, since a copy key would still go to the
    // terminal's window.
    const Case cases[] = {
        {"xterm", QStringLiteral("XTerm"), false, false, Refused::byClass},
        {"rxvt-unicode", QStringLiteral("URxvt"), false, false, Refused::byClass},
        {"st", QStringLiteral("st-256color"), false, false, Refused::byClass},
        {"Alacritty", QStringLiteral("Alacritty"), false, false, Refused::byClass},
        {"kitty", QStringLiteral("kitty"), false, false, Refused::byClass},
        {"WezTerm", QStringLiteral("org.wezfurlong.wezterm"), false, false, Refused::byClass},
        {"Konsole, its view focused", QStringLiteral("konsole"), true, true, Refused::byClass},
        {"Konsole, its search line focused", QStringLiteral("konsole"), true, false, Refused::byClass},
        {"GNOME Terminal of an older case", QStringLiteral("gnome-terminal"), true, true, Refused::byClass},
        {"GNOME Terminal", QStringLiteral("Gnome-terminal"), true, true, Refused::byClass},
        {"Xfce Terminal", QStringLiteral("Xfce4-terminal"), true, true, Refused::byClass},
        {"an Electron terminal", QStringLiteral("Hyper"), true, false, Refused::byClass},
        {"a terminal known by its role alone", QStringLiteral("Fancyterm"), true, true, Refused::byRole},
        {"a terminal known by its role, no class", std::nullopt, true, true, Refused::byRole},
        {"an editor", QStringLiteral("Mousepad"), true, false, Refused::no},
        {"a class that only begins as a terminal's", QStringLiteral("steam"), true, false, Refused::no},
        {"a class that only holds a terminal's", QStringLiteral("konsole-profile-editor"), true, false, Refused::no},
        {"no class, no terminal role", std::nullopt, true, false, Refused::no},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apps->front = AppIdentity{pid, c.windowClass};
        focus->element = c.onTheBus ? element : nullptr;
        // The counters are set back for each case, because the checks below compare exact numbers
        // and the rows before have added to them.
        focus->calls = 0;
        element->terminal = c.terminalRole;
        element->reads = 0;
        element->roleReads = 0;
        element->fieldPids.clear();
        routePids.clear();
        texts->calls.clear();
        // Both ways of reading are given a text, so a terminal that slipped past the refusal would
        // return "a prompt" and fail the case, not fail by chance for lack of text.
        texts->accessible = std::optional<QString>(QStringLiteral("a prompt"));
        texts->copied = std::optional<QString>(QStringLiteral("a prompt"));
        const SelectionRead result = read();
        if (c.refused == Refused::no) {
            ASSERT_TRUE(result && result.value());
            EXPECT_EQ(result.value()->text, "teh");
            continue;
        }
        EXPECT_EQ(errorOf(result), SelectionReadError::cannotVerifySelection);
        EXPECT_TRUE(texts->calls.empty());
        EXPECT_TRUE(untouched());
        // Nothing of the element was read but its role, and that only where the class did not tell.
        EXPECT_EQ(element->reads, 0);
        EXPECT_EQ(element->fieldPids, std::vector<qint32>{});
        // Refused by class, a terminal costs no look at the bus at all: zero focus calls and zero
        // role reads. Refused by role, it costs one of each, as the element has to be found before
        // its role is known.
        EXPECT_EQ(element->roleReads, c.refused == Refused::byRole ? 1 : 0);
        EXPECT_EQ(focus->calls, c.refused == Refused::byRole ? 1 : 0);
    }

    // A clipboard route that would answer is not asked either: the class tells first.
    route = std::shared_ptr<SelectionReader>(std::make_shared<FakeSelectionReader>());
    routePids.clear();
    focus->calls = 0;
    apps->front = AppIdentity{pid, QStringLiteral("XTerm")};
    EXPECT_EQ(errorOf(read()), SelectionReadError::cannotVerifySelection);
    EXPECT_TRUE(routePids.empty());
    EXPECT_EQ(focus->calls, 0);
}

// Without a range, a text that is exactly one line with its line ending is taken for an editor's
// copy of the current line, and the read gives nothing. Two lines cannot come from such a copy and
// stay a selection, as does a line without an ending.
TEST_F(LiveSelectionReaderTest, TheOneLineRuleOnlyWithoutARange)
{
    struct Case {
        const char* name;
        QString text;
        bool noRange;
        bool nothing;
    };
    const Case cases[] = {
        {"one line ending in a line feed", "one line\n", true, true},
        {"a line feed alone", "\n", true, true},
        {"one line without a line feed", "one line", true, false},
        {"two lines each ending in a line feed", "one\ntwo\n", true, false},
        {"a line feed, then a line", "\ntwo", true, false},
        {"one line ending in a line feed, range known", "one line\n", false, false},
        {"a line ending in CR LF", "one line\r\n", true, true},
    };
    // The rule has to hold wherever the text came from, so each row runs once through
    // accessibility and once through a copy.
    for (const bool throughCopy : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (throughCopy ? ", copied" : ", through accessibility"));
            element->range = c.noRange ? std::nullopt : std::optional<TextSpan>(TextSpan{0, 5});
            // Two units never match the range of five, so the rows with a known range also go on
            // to the desktop's reader and differ from the others only in that range.
            element->text = QStringLiteral("no");
            // Only one of the two answers holds the text. When copying is tested, accessibility
            // finds none, which is what sends the reader on to the copy.
            texts->accessible = throughCopy ? std::optional<QString>() : std::optional<QString>(c.text);
            texts->copied = throughCopy ? std::optional<QString>(c.text) : std::optional<QString>();
            const SelectionRead result = read();
            ASSERT_TRUE(result);
            if (c.nothing) {
                EXPECT_EQ(result.value(), std::nullopt);
            } else {
                ASSERT_TRUE(result.value());
                EXPECT_EQ(result.value()->text, c.text);
                EXPECT_FALSE(result.value()->target);
                EXPECT_FALSE(result.value()->range);
                EXPECT_FALSE(result.value()->paste);
                EXPECT_FALSE(result.value()->pasteFallback);
                EXPECT_FALSE(result.value()->isWholeBox());
            }
        }
    }
}

// Accessibility and copying treat failures differently. After an accessibility failure the copy
// may still succeed, so the error is dropped unless the permission is missing; copying is the last
// step, so its failures are passed on.
TEST_F(LiveSelectionReaderTest, TheDesktopReadersFailures)
{
    using K = SelectionReadFailure::Kind;
    struct Case {
        const char* name;
        SelectedTextRead accessible;
        SelectedTextRead copied;
        // The exact calls expected: one entry means that the read ended at accessibility, two that
        // it went on to copying.
        std::vector<Call> calls;
        std::optional<K> failure;     // nothing: read
        std::optional<QString> text;  // the snapshot's text when read
    };
    const auto error = [](SelectedTextError e) { return SelectedTextRead::failure(std::move(e)); };
    const auto some = [](const char* t) { return SelectedTextRead(std::optional<QString>(QString::fromUtf8(t))); };
    // A successful read that found no text, as opposed to some(""), which found an empty one. Both
    // lead on to copying after accessibility, and both end as nothing after a copy.
    const SelectedTextRead none = std::optional<QString>();
    const Case cases[] = {
        {"accessibility is off: passed on at once", error(SelectedTextError::accessibilityPermissionMissing()),
         some("copied"), {accessibleCall}, K::accessibilityPermissionMissing, std::nullopt},
        {"another accessibility failure is dropped", error(SelectedTextError::failed(QStringLiteral("timeout"))),
         some("copied"), {accessibleCall, copyingCall}, std::nullopt, QStringLiteral("copied")},
        {"no front application for accessibility is dropped", error(SelectedTextError::noFrontApplication()),
         none, {accessibleCall, copyingCall}, std::nullopt, std::nullopt},
        {"an empty accessible text goes on to copying", some(""), some("copied"), {accessibleCall, copyingCall},
         std::nullopt, QStringLiteral("copied")},
        {"a copy failure is passed on", none, error(SelectedTextError::copyFailed(PasteCaptureError::restoreFailed)),
         {accessibleCall, copyingCall}, K::other, std::nullopt},
        {"a missing permission while copying keeps its kind", none,
         error(SelectedTextError::accessibilityPermissionMissing()), {accessibleCall, copyingCall},
         K::accessibilityPermissionMissing, std::nullopt},
        {"an empty copy is nothing", none, some(""), {accessibleCall, copyingCall}, std::nullopt, std::nullopt},
    };
    // Without a range the element offers no selection of its own, so the answers of the desktop's
    // reader decide each case.
    element->range.reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        texts->calls.clear();
        texts->accessible = c.accessible;
        texts->copied = c.copied;
        const SelectionRead result = read();
        EXPECT_EQ(texts->calls, c.calls);
        if (c.failure) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().kind(), *c.failure);
            // The number of calls tells whose error must have come through: after a single call it
            // is accessibility's, after two the copy's. The descriptions are compared as well,
            // because K::other alone would not tell one failure from another.
            const SelectedTextError& thrown = c.calls.size() == 1 ? c.accessible.error() : c.copied.error();
            EXPECT_EQ(result.error().description(), thrown.description());
            continue;
        }
        ASSERT_TRUE(result);
        EXPECT_EQ(result.value() ? std::optional(result.value()->text) : std::nullopt, c.text);
    }
}

// Uses the real choice of route in place of the fixture's callback. The focus system counts how
// often a paste focus was captured, and that number shows which reads took the clipboard route.
TEST_F(LiveSelectionReaderTest, TakesTheClipboardRouteOfTheApplicationsThatPreferIt)
{
    // The default route: a chat application in front, its box with "teh" selected.
    auto chatBox = std::make_shared<FakeBoxField>(box, teh);
    chatBox->attach(*rig.keys, *rig.store);
    system->element = chatBox;
    // The clipboard route works from the focus system's element and range. The fixture's live
    // element has the same word selected, so the text alone does not tell the routes apart; the
    // paste target and the focus counts do.
    system->range = teh;
    apps->bringToFront({pid, QStringLiteral("Slack"), std::nullopt});
    LiveSelectionReader live(focus, apps, texts, adapters(), rig.log());
    const SelectionRead copied = awaitResult(live.readSelection());
    ASSERT_TRUE(copied && copied.value());
    EXPECT_EQ(copied.value()->text, "teh");
    EXPECT_TRUE(copied.value()->paste);
    EXPECT_EQ(focus->calls, 0);
    EXPECT_TRUE(rig.holdsUsersClipboard());

    // An editor that does not prefer it is read through its focused element.
    apps->bringToFront({pid, QStringLiteral("org.gnome.TextEditor"), std::nullopt});
    // The same reader as before: the route is chosen again for each read, so switching the
    // application is enough to leave it. The count of one below is still the chat application's.
    const SelectionRead accessible = awaitResult(live.readSelection());
    ASSERT_TRUE(accessible && accessible.value());
    EXPECT_EQ(accessible.value()->target, element->field);
    EXPECT_EQ(system->focusPids.size(), 1u);

    // An application named as a stand-in takes the route too, through a route of its own.
    apps->bringToFront({pid, QStringLiteral("org.example.Chat"), QStringLiteral("/opt/chat")});
    EXPECT_TRUE(awaitResult(live.readSelection()).value()->target); // not by default
    // Only this reader is given the extra name. The one above has just read the same application
    // through its element, so the difference comes from the list passed here.
    LiveSelectionReader standIn(focus, apps, texts, adapters(), rig.log(),
                                LiveSelectionReader::electronRoute(apps, adapters(), rig.log(),
                                                                   {QStringLiteral("org.example.Chat")}));
    const SelectionRead browser = awaitResult(standIn.readSelection());
    ASSERT_TRUE(browser && browser.value());
    EXPECT_EQ(browser.value()->text, "teh");
    EXPECT_TRUE(browser.value()->paste);
    EXPECT_EQ(system->focusPids.size(), 2u);
}

// A selection whose ends lie far apart is refused from its ends: no text of it, nor of the box, is read, no copy
// goes to the program, and nothing else is asked of it. One within the bound is read as any other.
TEST_F(LiveSelectionReaderTest, ASelectionFarTooLongIsRefusedFromItsEndsAlone)
{
    struct Case {
        const char* name;
        TextSpan range;
        bool refused;
    };
    // Taken from the reader itself, so the cases stay at the edge when the bound changes: a length
    // equal to it is read, one unit more is refused.
    const qint64 bound = LiveSelectionReader::longestSelectionUnits;
    // Only the length of the selection counts, not where it lies. The row starting at 123456 is
    // refused for its one unit too many, and the offset plays no part.
    const Case cases[] = {
        {"a whole book selected", {0, 200000}, true},
        {"one unit past the bound, deep in the text", {123456, bound + 1}, true},
        {"at the bound", {0, bound}, false},
        {"a word", teh, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        element->range = c.range;
        // As long as the range, so the rule that compares the two lengths is met and cannot be
        // what refuses a case.
        element->text = QString(c.range.length, QLatin1Char('a'));
        element->textReads = 0;
        element->fieldPids.clear();
        texts->calls.clear();
        // The local result hides the fixture's method of the same name from here on, hence the
        // explicit this.
        const SelectionRead read = this->read();
        if (c.refused) {
            EXPECT_EQ(errorOf(read), SelectionReadError::selectionTooLong);
            // The ends of the range come without the text, so the refusal must cost no text read.
            // Fetching the text first and measuring it would give the same error and fail here.
            EXPECT_EQ(element->textReads, 0) << "text read";
            EXPECT_TRUE(element->fieldPids.empty()) << "the whole box read";
            EXPECT_TRUE(texts->calls.empty()) << "the desktop's reader asked";
            EXPECT_TRUE(untouched()) << "a key or the clipboard touched";
        } else {
            ASSERT_TRUE(read && read.value());
            EXPECT_EQ(read.value()->text.size(), c.range.length);
        }
    }
}
