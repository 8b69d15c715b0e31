#include "capture/ElectronBoxTarget.h"
#include "fakes/AwaitResult.h"
#include "support/PastePrinters.h"
#include "support/PasteRig.h"
#include "support/SlackDeltas.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>


using namespace mendra;
using namespace mendra::fakes;
using Op = FakePasteboardStore::Op;

namespace {

const QString hello = QStringLiteral("Hello wrold");
const QString fixed = QStringLiteral("Hello world");
const TextSpan caret{3, 0};
const TextSpan full{0, 11};

std::shared_ptr<ElectronBoxTarget> targetOver(PasteRig& r, PastePayload captured = {hello, {}, CopyFormat::plain})
{
    return std::make_shared<ElectronBoxTarget>(r.field, r.store, r.keys, r.sleeper, std::move(captured), hello, full,
                                               caret, PasteTiming{}, r.log());
}

BoxWriteResult replace(PasteRig& r)
{
    return awaitResult(targetOver(r)->replace(hello, fixed));
}

// Select All selects `selected` (part of the box by default), and the selection cannot be taken away again.
void selectionSticks(PasteRig& r, TextSpan selected = {0, 10})
{
    r.field->acceptsSetRange = false;
    r.field->arrowCollapses = false;
    r.field->afterKey = [&r, selected](BoxKey key) {
        if (key == BoxKey::selectAll)
            r.field->selection = selected;
    };
}

} // namespace

TEST(ElectronBoxTarget, GateChecksTheBoxJustBeforeTheRequest)
{
    struct Case {
        const char* name;
        std::function<void(FakeBoxField&)> change;
        SendGate expected;
    };
    const Case cases[] = {
        {"untouched", [](FakeBoxField&) {}, SendGate::pass},
        {"the caret moved", [](FakeBoxField& f) { f.selection = {9, 0}; }, SendGate::pass},
        {"text typed", [](FakeBoxField& f) { f.text += QStringLiteral("!"); }, SendGate::textChanged},
        {"text selected", [](FakeBoxField& f) { f.selection = {0, 1}; }, SendGate::selectionChanged},
        {"focus moved", [](FakeBoxField& f) { f.focus = FocusCheck::moved; }, SendGate::moved},
        {"focus unreadable", [](FakeBoxField& f) { f.focus = FocusCheck::failed; }, SendGate::cannotCheck},
        {"secure input", [](FakeBoxField& f) { f.secureInput = true; }, SendGate::sensitive},
        {"a secret label now", [](FakeBoxField& f) { f.labelList = QStringList{QStringLiteral("Password")}; },
         SendGate::sensitive},
        {"labels unreadable", [](FakeBoxField& f) { f.labelList = std::nullopt; }, SendGate::cannotCheck},
        {"value unreadable", [](FakeBoxField& f) { f.valueReadable = false; }, SendGate::cannotCheck},
        {"selection unreadable", [](FakeBoxField& f) { f.rangeReadable = false; }, SendGate::cannotCheck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PasteRig r(hello, caret);
        c.change(*r.field);
        EXPECT_EQ(targetOver(r)->gate(), c.expected);
        EXPECT_TRUE(r.keys->posted.empty());
    }
}

TEST(ElectronBoxTarget, ProtectsTheAtomicPiecesOfSlackTextOnly)
{
    PasteRig r(hello, caret);
    EXPECT_TRUE(targetOver(r)->protectedLiterals().isEmpty());
    const PastePayload slack{hello, {{QStringLiteral("slack/texty"), codeAfter(hello, 6)}}, CopyFormat::slack};
    EXPECT_EQ(targetOver(r, slack)->protectedLiterals(), QStringList{QStringLiteral("wrold")});
}

TEST(ElectronBoxTarget, PastesTheFixOverTheWholeBoxAndLeavesTheCaretToThePaste)
{
    PasteRig r(hello, caret);
    EXPECT_EQ(replace(r), BoxWriteResult::verified);
    EXPECT_EQ(r.field->text, fixed);
    EXPECT_EQ(r.keys->posted, (std::vector<BoxKey>{BoxKey::selectAll, BoxKey::copy, BoxKey::paste}));
    EXPECT_TRUE(r.field->rangeSets.empty());
    EXPECT_TRUE(r.holdsUsersClipboard());

    // The box took it but shows something else: pasted all the same, and the caret is the paste's.
    PasteRig unseen(hello, caret);
    unseen.field->pasteTransform = [](const QString&) { return QStringLiteral("something else"); };
    EXPECT_EQ(replace(unseen), BoxWriteResult::unverified);
    EXPECT_EQ(unseen.keys->count(BoxKey::rightArrow), 0);
    EXPECT_TRUE(unseen.field->rangeSets.empty());
}

TEST(ElectronBoxTarget, RefusesBeforeSelectAll)
{
    struct Case {
        const char* name;
        std::function<void(PasteRig&)> setUp;
        BoxWriteResult expected;
    };
    const Case cases[] = {
        {"focus moved", [](PasteRig& r) { r.field->focus = FocusCheck::moved; }, BoxWriteResult::moved},
        {"focus unreadable", [](PasteRig& r) { r.field->focus = FocusCheck::failed; }, BoxWriteResult::unreadable},
        {"value unreadable", [](PasteRig& r) { r.field->valueReadable = false; }, BoxWriteResult::unreadable},
        {"text edited", [](PasteRig& r) { r.field->text = QStringLiteral("Hello wrold!"); },
         BoxWriteResult::changedMeanwhile},
        {"selection unreadable", [](PasteRig& r) { r.field->rangeReadable = false; }, BoxWriteResult::unreadable},
        {"text selected", [](PasteRig& r) { r.field->selection = {0, 5}; }, BoxWriteResult::selectionChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PasteRig r(hello, caret);
        c.setUp(r);
        EXPECT_EQ(replace(r), c.expected);
        EXPECT_TRUE(r.keys->posted.empty());
        EXPECT_TRUE(r.store->log.empty());
    }

    // Slack text whose delta cannot be carried over to the fix.
    PasteRig r(hello, caret);
    const PastePayload slack{
        hello, {{QStringLiteral("slack/texty"), codeAfter(QStringLiteral("Hello there"), 6)}}, CopyFormat::slack};
    EXPECT_EQ(awaitResult(targetOver(r, slack)->replace(hello, fixed)), BoxWriteResult::formattingUnmappable);
    EXPECT_TRUE(r.keys->posted.empty());
    EXPECT_TRUE(r.store->log.empty());
}

TEST(ElectronBoxTarget, MapsEveryWayThePasteCanFailAndPutsTheCaretBack)
{
    struct Case {
        const char* name;
        std::function<void(PasteRig&)> setUp;
        BoxWriteResult expected;
        bool caretRestoreRan;
    };
    const auto postFails = [](BoxKey failing) {
        return [=](PasteRig& r) {
            r.keys->onPost = [&r, failing](BoxKey key) { return key != failing && r.field->perform(key, *r.store); };
        };
    };
    const auto focusAt = [](int check, FocusCheck answer) {
        return [=](PasteRig& r) {
            r.field->focusScript = [=](int n) { return n == check ? answer : FocusCheck::same; };
        };
    };
    const Case cases[] = {
        {"Select All refused", focusAt(2, FocusCheck::moved), BoxWriteResult::moved, false},
        {"Select All unchecked", focusAt(2, FocusCheck::failed), BoxWriteResult::unreadable, false},
        {"Select All not posted", postFails(BoxKey::selectAll), BoxWriteResult::notWritten, false},
        {"Select All never covers the box", [](PasteRig& r) { r.field->selectAllWorks = false; },
         BoxWriteResult::notWritten, true},
        {"Select All covers part and it sticks", [](PasteRig& r) { selectionSticks(r); },
         BoxWriteResult::stillSelected, true},
        {"the focus moved at Paste", focusAt(6, FocusCheck::moved), BoxWriteResult::moved, true},
        {"the focus unreadable at Paste", focusAt(6, FocusCheck::failed), BoxWriteResult::unreadable, true},
        {"Copy not posted", postFails(BoxKey::copy), BoxWriteResult::notWritten, true},
        {"Paste not posted", postFails(BoxKey::paste), BoxWriteResult::notWritten, true},
        {"the clipboard refused the fix", [](PasteRig& r) { r.store->writeSucceeds = false; },
         BoxWriteResult::notWritten, true},
        {"the clipboard refused the fix, and the text stays selected",
         [&](PasteRig& r) {
             selectionSticks(r, full);
             r.store->writeSucceeds = false;
         },
         BoxWriteResult::stillSelected, true},
        {"another writer took the clipboard", [](PasteRig& r) { r.otherWriterAfter(Op::write, 1); },
         BoxWriteResult::clipboardChanged, true},
        {"the clipboard could not be put back, though the text stays selected",
         [&](PasteRig& r) {
             selectionSticks(r, full);
             r.store->restoreSucceeds = false;
         },
         BoxWriteResult::clipboardNotRestored, true},
        {"the check copy saw other text in an unchanged box",
         [](PasteRig& r) { r.field->copyTransform = [](const QString& t) { return t.left(4); }; },
         BoxWriteResult::selectionChanged, true},
        {"the check copy saw other text in an edited box",
         [](PasteRig& r) {
             r.field->copyTransform = [&r](const QString&) {
                 r.field->text = QStringLiteral("Hello wrold, friend");
                 return r.field->text;
             };
         },
         BoxWriteResult::changedMeanwhile, true},
        {"the check copy saw other text, and the box went unreadable",
         [](PasteRig& r) {
             r.field->copyTransform = [&r](const QString& t) {
                 r.field->valueReadable = false;
                 return t.left(4);
             };
         },
         BoxWriteResult::unreadable, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PasteRig r(hello, caret);
        c.setUp(r);
        EXPECT_EQ(replace(r), c.expected);
        EXPECT_EQ(r.keys->count(BoxKey::paste) > 0 && r.field->text == fixed, false) << "nothing may land";
        if (c.caretRestoreRan && c.expected != BoxWriteResult::stillSelected
            && c.expected != BoxWriteResult::clipboardNotRestored) {
            EXPECT_EQ(r.field->selection, caret);
        }
        if (!c.caretRestoreRan) {
            EXPECT_TRUE(r.field->rangeSets.empty());
        }
    }
}
