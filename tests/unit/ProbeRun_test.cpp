/*
 * Runs the whole probe against a fake application and checks the report that comes back. A
 * ProbeApplication holds the fake focus system, text field, clipboard store and key sender; a test
 * changes these first, then probe() runs BoxProbe to its end. The run waits for the modifier keys,
 * checks focus and secrecy, makes a dry run of the whole-box copy, adds a copy of its own where
 * the dry run made none and nothing stands in the way, and finally compares clipboard and caret
 * with the start. expectClean holds the shared rules, which most tests apply before their own
 * checks.
 */
#include "fakes/AwaitResult.h"
#include "fakes/FakePasteFocus.h"
#include "probe/ProbeFile.h"
#include "probe/ProbeRun.h"
#include "support/ProbeApplication.h"
#include "support/ProbeReportValidator.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;
using namespace mendra::fakes;
using namespace mendra::testing;
using Op = FakePasteboardStore::Op;

namespace {

// Taken by reference, so the test can read from the fakes afterwards which keys were pressed and
// what was touched.
ProbeReport probe(ProbeApplication& a)
{
    return awaitResult(BoxProbe::run(a.rig()));
}

// The names come back sorted, so lists compared with them must be sorted too.
QStringList members(const ProbeReport& report)
{
    return toJson(report).keys();
}

// What every report must keep: only what the format allows, nothing of the planted canary, and nothing pasted
// or written.
void expectClean(const ProbeReport& report, const ProbeApplication& a)
{
    // Works on the encoded bytes, the form in which a report is saved, so a leak through the
    // encoding itself would show as well.
    const QByteArray bytes = ProbeFile::encode(report);
    EXPECT_EQ(probeReportProblems(bytes), QStringList());
    EXPECT_EQ(canaryLeaks(bytes, ProbeApplication::canary), QStringList());
    EXPECT_EQ(a.keys->count(BoxKey::paste), 0);
    // Putting the user's clipboard back does not count as a write here: a completed run does so
    // and still has to leave this list empty.
    EXPECT_TRUE(a.store->written.empty());
}

// Used when the focus moved. By then the facts gathered could belong to two different
// applications, so not even the application is named.
const QStringList statusOnly = {QStringLiteral("schema"), QStringLiteral("status")};
const QStringList statusAndApp = {QStringLiteral("app"), QStringLiteral("schema"), QStringLiteral("status")};

} // namespace

TEST(ProbeRun, DryRunsTheWholeBoxAndReportsItWithoutItsText)
{
    ProbeApplication a;
    // A caret at 3 with nothing selected, which is where the run has to put it back.
    a.system->range = TextSpan{3, 0};
    a.switchState = false;
    // Length, text and clipboard are taken before the run, as the run itself might change them.
    const qint64 length = a.field->text.size();
    const QString text = a.field->text;
    const auto clipboard = a.store->items;
    const ProbeReport r = probe(a);
    expectClean(r, a);

    EXPECT_EQ(r.status, ProbeStatus::completed);
    EXPECT_EQ(r.app, a.app);
    EXPECT_EQ(r.accessibilitySwitch, (ProbeSwitch{false, std::nullopt, false, 0, 0, 1}));
    EXPECT_EQ(r.verdict, ProbeVerdict::wouldProceed);
    // The dry run already copied the text, so a second copy would press keys without learning
    // more.
    EXPECT_EQ(r.probeCopySkipped, ProbeCopySkip::flowCopied);

    ASSERT_TRUE(r.element);
    EXPECT_EQ(r.element->role->text(), QStringLiteral("AXTextArea"));
    // The field's own count and the length of its value have to agree. Where they differ, the
    // verdict becomes cannotVerifySelection, as a case further down shows.
    EXPECT_EQ(r.element->numberOfCharacters, length);
    EXPECT_EQ(r.element->valueLengthUTF16, length);
    EXPECT_EQ(r.element->selectedRangeLocation, 3);
    EXPECT_EQ(r.element->valueSettable, true);
    EXPECT_TRUE(r.element->supports.value(QStringLiteral("AXSelectedTextRange")));
    EXPECT_EQ(r.element->dom->markers, QStringList{QStringLiteral("ProseMirror")});
    EXPECT_EQ(r.element->dom->hasIdentifier, true);

    ASSERT_TRUE(r.ancestors);
    ASSERT_EQ(r.ancestors->size(), 1);
    // The role did not pass the filter, so the report has only the replacement. The flag on the
    // next line still tells that the parent looks like a quotation.
    EXPECT_EQ(r.ancestors->first().role->text(), ProbeMarkup::otherText);
    EXPECT_TRUE(r.ancestors->first().quoteLike);
    EXPECT_EQ(r.ancestorsTruncated, false);
    ASSERT_TRUE(r.descendants);
    ASSERT_EQ(r.descendants->size(), 3);
    EXPECT_EQ(r.descendants->at(2).level, 2);
    EXPECT_EQ(r.descendants->at(2).parent, 0);
    EXPECT_EQ(r.descendantsTruncated, false);
    EXPECT_EQ(r.descendantsSkipped, 0);

    // After select-all the selection starts at 0 and covers the full length, which is what allows
    // the copy to go ahead.
    EXPECT_EQ(r.selectAll, (ProbeSelectAll{true, true, 0, length, true, 1}));
    ASSERT_TRUE(r.copy);
    EXPECT_EQ(r.copy->source, ProbeCopySource::wholeBoxFlow);
    EXPECT_EQ(r.copy->format, QStringLiteral("plain"));
    EXPECT_EQ(r.copy->plainLengthUTF16, length);
    // Sizes of clipboard items are UTF-8 bytes, while plainLengthUTF16 counts UTF-16 units. They
    // differ for text outside ASCII: a snowman is one unit but three bytes.
    EXPECT_EQ(r.copy->items, (QList<QMap<QString, qint64>>{
                                  {{FakePasteboardStore::plainType, a.field->text.toUtf8().size()}}}));
    ASSERT_TRUE(r.valueVsCopy);
    EXPECT_TRUE(r.valueVsCopy->equal);
    EXPECT_TRUE(r.valueVsCopy->sameBox);
    // Two kinds of key are pressed once each, and the other three, paste among them, not at all.
    EXPECT_EQ(r.keys, (ProbeKeys{1, 1, 0, 0, 0}));
    // The third value is absent because caretBack is reported only for the probe's own copy, which
    // did not take place.
    EXPECT_EQ(r.restore, (ProbeRestore{ProbeRestoreCheck::restored, ProbeRestoreCheck::restored, std::nullopt, 0}));
    ASSERT_TRUE(r.timingsMs);
    EXPECT_EQ(r.timingsMs->keysReleased, 0);
    EXPECT_EQ(r.timingsMs->wholeBoxRead, 10) << "one poll after the copy landed";
    EXPECT_EQ(r.timingsMs->probeCopy, 0);
    // The sum of the parts: nothing for the keys, one poll of 10 ms for the read, nothing for a
    // copy of the probe's own.
    EXPECT_EQ(r.timingsMs->total, 10);

    // The box and the user's clipboard are as they were.
    EXPECT_EQ(a.field->text, text);
    EXPECT_EQ(a.field->selection, (TextSpan{3, 0}));
    EXPECT_EQ(a.store->items, clipboard);
}

TEST(ProbeRun, EndsEarlyWithOnlyWhatItsEndingAllowsAndNoKeyPressed)
{
    struct Case {
        const char* name;
        std::function<void(ProbeApplication&)> setUp;
        ProbeStatus status;
        QStringList members;
    };
    // The further a run gets, the more it may report: a moved focus leaves only the status, held
    // keys and refused fields add the application, and a missing text box also adds the
    // accessibility switch.
    const Case cases[] = {
        {"modifier keys held throughout", [](ProbeApplication& a) { a.modifiersHeld = [](int) { return true; }; },
         ProbeStatus::abortedKeysHeld, statusAndApp},
        {"no application in front", [](ProbeApplication& a) { a.system->front = std::nullopt; },
         ProbeStatus::abortedFocusMoved, statusOnly},
        {"another application in front", [](ProbeApplication& a) { a.system->front = 7; },
         ProbeStatus::abortedFocusMoved, statusOnly},
        {"another application comes to the front while accessibility is switched on",
         [](ProbeApplication& a) {
             a.system->switchedOn = true;
             // The fake names the right process for reads numbered below 3 and process 7 from then
             // on. A check made only at the start would miss the change.
             a.system->frontScript = [](int n) { return n < 3 ? ProbeApplication::pid : 7; };
         },
         ProbeStatus::abortedFocusMoved, statusOnly},
        {"a focus that is no text box",
         [](ProbeApplication& a) { a.system->element = std::make_shared<FakePasteFocus>(); },
         ProbeStatus::noFocusedElement, statusAndApp + QStringList{QStringLiteral("accessibilitySwitch")}},
        {"no focused element", [](ProbeApplication& a) { a.system->element = nullptr; }, ProbeStatus::noFocusedElement,
         statusAndApp + QStringList{QStringLiteral("accessibilitySwitch")}},
        {"a password box",
         [](ProbeApplication& a) { a.field->subroleRead = AttributeRead::value(QStringLiteral("AXSecureTextField")); },
         ProbeStatus::refusedSecureField, statusAndApp},
        {"secure input", [](ProbeApplication& a) { a.field->secureInput = true; }, ProbeStatus::refusedSecureField,
         statusAndApp},
        {"a label that names a secret",
         [](ProbeApplication& a) { a.field->labelList = QStringList{QStringLiteral("Security code")}; },
         ProbeStatus::refusedSecureField, statusAndApp},
        {"labels that cannot be read", [](ProbeApplication& a) { a.field->labelList = std::nullopt; },
         ProbeStatus::refusedCannotCheck, statusAndApp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeApplication a;
        c.setUp(a);
        const ProbeReport r = probe(a);
        expectClean(r, a);
        EXPECT_EQ(r.status, c.status);
        QStringList expected = c.members;
        // accessibilitySwitch is added at the end of its list but sorts before app, so the list
        // needs sorting before the comparison.
        expected.sort();
        EXPECT_EQ(members(r), expected);
        // Runs that end with a moved focus have no application to compare.
        if (r.app) {
            EXPECT_EQ(r.app, a.app);
        }
        EXPECT_TRUE(a.keys->posted.empty());
        EXPECT_TRUE(a.store->log.empty()) << "the clipboard was not even looked at";
        // The checks for a secret field must come before the first read of the value. Otherwise a
        // password would have been read even though the report leaves it out.
        EXPECT_EQ(a.field->valueReads, 0);
    }
}

TEST(ProbeRun, WaitsUpToTwoSecondsForTheModifierKeys)
{
    ProbeApplication held;
    held.modifiersHeld = [](int) { return true; };
    EXPECT_EQ(probe(held).status, ProbeStatus::abortedKeysHeld);
    // 100 sleeps of 20 ms make the two seconds. There is one check before the first sleep and one
    // after each, which gives the 101 below.
    EXPECT_EQ(held.sleeper->sleeps, std::vector<int>(100, 20));
    EXPECT_EQ(held.modifierChecks, 101);
    // The focused element is not asked for while keys are held, so this ending involves no contact
    // with the box.
    EXPECT_TRUE(held.system->focusPids.empty());

    ProbeApplication released;
    // Checks 1 to 3 find a key held and check 4 does not, so there are three sleeps of 20 ms, the
    // 60 ms expected below.
    released.modifiersHeld = [](int check) { return check <= 3; };
    const ProbeReport r = probe(released);
    EXPECT_EQ(r.status, ProbeStatus::completed);
    EXPECT_EQ(r.timingsMs->keysReleased, 60);
    // Only the first three sleeps belong to the keys. The run sleeps again later while it waits
    // for the copy.
    EXPECT_EQ(std::vector<int>(released.sleeper->sleeps.begin(), released.sleeper->sleeps.begin() + 3),
              std::vector<int>(3, 20));
    EXPECT_EQ(r.accessibilitySwitch->msUntilFocusedElement, 60) << "counted from the run's start";

    ProbeApplication idle;
    probe(idle);
    // With no key held, the first check is enough and the run goes straight on.
    EXPECT_EQ(idle.modifierChecks, 1);
}

TEST(ProbeRun, GivesTheVerdictOfTheDryRunAndCopiesOnlyWhenTheFlowDidNot)
{
    struct Case {
        const char* name;
        std::function<void(ProbeApplication&)> setUp;
        ProbeVerdict verdict;
        // None means that the probe pressed the keys and copied by itself.
        std::optional<ProbeCopySkip> skipped;
        std::optional<ProbeCopySource> source; // none: no copy facts
        // Whether the report has a caretBack member at all, not whether the caret came back.
        bool caretBack;
    };
    // Where the dry run stops decides what follows. If it stops before pressing keys, the probe
    // may copy by itself. If it has copied, its copy supplies the facts. If it pressed keys
    // without getting a copy, or a selection, the clipboard or an unreadable caret stands in the
    // way, there is no copy and the reason is recorded.
    const Case cases[] = {
        {"a selection is fixed instead",
         [](ProbeApplication& a) {
             // The capture reads the range from the focus system and later steps read it from the
             // field, so both need the same selection.
             a.system->range = TextSpan{3, 2};
             a.field->selection = {3, 2};
         },
         ProbeVerdict::selectionInstead, ProbeCopySkip::textSelected, std::nullopt, false},
        {"a web area is no text box, but the probe copies from it",
         [](ProbeApplication& a) { a.field->roleRead = AttributeRead::value(QStringLiteral("AXWebArea")); },
         ProbeVerdict::notATextBoxOrBlank, std::nullopt, ProbeCopySource::probeOnly, true},
        {"a box of white space", [](ProbeApplication& a) { a.field->text = QStringLiteral(" \n  "); },
         ProbeVerdict::notATextBoxOrBlank, std::nullopt, ProbeCopySource::probeOnly, true},
        {"a count that is not the value's", [](ProbeApplication& a) { a.field->countOverride = 5; },
         ProbeVerdict::cannotVerifySelection, std::nullopt, ProbeCopySource::probeOnly, true},
        {"a box over the limit", [](ProbeApplication& a) { a.field->text = QString(4001, QLatin1Char('q')); },
         ProbeVerdict::fieldTooLong, std::nullopt, ProbeCopySource::probeOnly, true},
        {"a rich copy", [](ProbeApplication& a) { a.copiesRichText(); }, ProbeVerdict::formattedField,
         ProbeCopySkip::flowCopied, ProbeCopySource::wholeBoxFlow, false},
        {"the application copies nothing", [](ProbeApplication& a) { a.field->copyWrites = false; },
         ProbeVerdict::cannotVerifySelection, ProbeCopySkip::flowPressedKeys, std::nullopt, false},
        {"a clipboard with promised data", [](ProbeApplication& a) { a.store->promised = {{FakePasteboardStore::plainType}}; },
         ProbeVerdict::clipboardNotSaveable, ProbeCopySkip::clipboardNotSaveable, std::nullopt, false},
        {"a clipboard that cannot be put back", [](ProbeApplication& a) { a.store->restoreSucceeds = false; },
         ProbeVerdict::clipboardRestoreFailed, ProbeCopySkip::flowCopied, ProbeCopySource::wholeBoxFlow, false},
        {"a caret that lands elsewhere",
         [](ProbeApplication& a) {
             // Neither way of putting the caret back works now: setting the range has no effect,
             // and the arrow key leaves the caret at 0.
             a.field->setRangeLands = false;
             a.field->arrowLandsAt = 0;
         },
         ProbeVerdict::cannotVerifySelection, ProbeCopySkip::flowCopied, ProbeCopySource::wholeBoxFlow, false},
        {"a caret that cannot be read", [](ProbeApplication& a) { a.field->rangeReadable = false; },
         ProbeVerdict::cannotReadField, ProbeCopySkip::caretUnreadable, std::nullopt, false},
        {"a selection made after the capture",
         [](ProbeApplication& a) {
             // The two disagree on purpose. The capture sees a bare caret, and by the time the
             // field is read two characters are selected, as if the user had selected them in
             // between.
             a.system->range = TextSpan{3, 0};
             a.field->selection = {3, 2};
         },
         ProbeVerdict::selectionChanged, ProbeCopySkip::textSelected, std::nullopt, false},
        {"another program writes while the copy is read",
         [](ProbeApplication& a) { a.store->after(Op::readPayload, 1, [&a] { a.otherWrites(); }); },
         ProbeVerdict::clipboardChanged, ProbeCopySkip::flowCopied, ProbeCopySource::wholeBoxFlow, false},
        {"a selection that stays",
         [](ProbeApplication& a) {
             // Takes effect only after the copy key, so select-all and its check work normally
             // first. From then on each read of the range shows four selected characters, whatever
             // is done to the caret.
             a.field->afterKey = [&a](BoxKey key) {
                 if (key == BoxKey::copy)
                     a.field->rangeScript = [](int) { return TextSpan{0, 4}; };
             };
         },
         ProbeVerdict::stillSelected, ProbeCopySkip::flowCopied, ProbeCopySource::wholeBoxFlow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeApplication a;
        c.setUp(a);
        const ProbeReport r = probe(a);
        expectClean(r, a);
        EXPECT_EQ(r.status, ProbeStatus::completed);
        EXPECT_EQ(r.verdict, c.verdict);
        EXPECT_EQ(r.probeCopySkipped, c.skipped);
        EXPECT_EQ(r.copy ? std::optional<ProbeCopySource>(r.copy->source) : std::nullopt, c.source);
        // Comparing the value with the copy needs a copy, so both facts are present or absent
        // together.
        EXPECT_EQ(r.valueVsCopy.has_value(), c.source.has_value());
        ASSERT_TRUE(r.restore);
        EXPECT_EQ(r.restore->caretBack.has_value(), c.caretBack);
        // This time is above zero only when the probe copied by itself. The time of the dry run's
        // copy is counted under wholeBoxRead.
        EXPECT_EQ(r.timingsMs->probeCopy > 0, c.source == ProbeCopySource::probeOnly);
        EXPECT_EQ(r.keys->paste, 0);
    }
}

TEST(ProbeRun, TheCensusOfARichCopyHoldsNamesAndCountsOnly)
{
    ProbeApplication a;
    a.copiesRichText();
    const ProbeReport r = probe(a);
    expectClean(r, a);
    ASSERT_TRUE(r.copy);
    EXPECT_EQ(r.copy->format, QStringLiteral("other"));
    // The planted text sits under a type name that is not on the list. The name becomes "other",
    // and only the size in bytes is kept.
    EXPECT_EQ(r.copy->items.first().value(QStringLiteral("other")), ProbeApplication::canary.toUtf8().size());
    EXPECT_EQ(r.copy->otherTypes, 1);
    // Known tags are counted by name. The unknown one appears just in the total on the next line,
    // so its name cannot carry text into the report.
    EXPECT_EQ(r.copy->htmlTags, (QMap<QString, qint64>{{QStringLiteral("b"), 1}, {QStringLiteral("div"), 1}}));
    EXPECT_EQ(r.copy->htmlOtherTags, 1);
    // A data- attribute is counted under its family, without the part of the name that the page
    // chose.
    EXPECT_EQ(r.copy->htmlAttributes, (QMap<QString, qint64>{{QStringLiteral("class"), 1},
                                                             {QStringLiteral("data-*"), 1},
                                                             {QStringLiteral("title"), 1}}));
    EXPECT_EQ(r.copy->htmlOtherAttributes, 1);
    // These sizes count UTF-16 units, unlike the item sizes above, which count UTF-8 bytes.
    EXPECT_EQ(r.copy->chromiumCustomKeys,
              (QMap<QString, qint64>{{QStringLiteral("other"), ProbeApplication::canary.size()},
                                     {QStringLiteral("slack/texty"), ProbeApplication::canary.size()}}));
    EXPECT_EQ(r.copy->chromiumOtherKeys, 1);
}

TEST(ProbeRun, AFocusSeenElsewhereAtAnyCheckEndsTheRunEvenWhenItComesBack)
{
    // Every focus check of a whole run, through the dry run's copy and through the probe's own.
    for (const bool probeCopies : {false, true}) {
        SCOPED_TRACE(probeCopies ? "the probe's own copy" : "the dry run's copy");
        // A web area makes the dry run stop before copying, so the probe's own copy and its focus
        // checks are reached.
        const auto setUp = [probeCopies](ProbeApplication& a) {
            if (probeCopies)
                a.field->roleRead = AttributeRead::value(QStringLiteral("AXWebArea"));
        };
        ProbeApplication whole;
        setUp(whole);
        ASSERT_EQ(probe(whole).status, ProbeStatus::completed);
        // An undisturbed run gives the number of checks, so checks added to the code later are
        // covered without changing the test.
        const int checks = whole.field->focusChecks;
        // Keeps the loop from passing with next to nothing tested.
        ASSERT_GE(checks, 4);
        for (int k = 1; k <= checks; ++k) {
            // A check that cannot tell where the focus is counts the same as one that finds it
            // elsewhere. With four checks this makes eight runs for each way of copying.
            for (const FocusCheck lost : {FocusCheck::moved, FocusCheck::failed}) {
                SCOPED_TRACE(k);
                ProbeApplication a;
                setUp(a);
                // Only check k reports a loss and the later ones find the focus in place again, so
                // the run has to end on the first bad answer and not rely on the last one.
                a.field->focusScript = [k, lost](int n) { return n == k ? lost : FocusCheck::same; };
                const ProbeReport r = probe(a);
                EXPECT_EQ(r.status, ProbeStatus::abortedFocusMoved);
                // Facts gathered before the loss are dropped as well, even when it comes at the
                // very last check.
                EXPECT_EQ(members(r), statusOnly);
                EXPECT_EQ(a.keys->count(BoxKey::paste), 0);
            }
        }
    }
}

TEST(ProbeRun, ReportsWhetherTheClipboardAndTheCaretEndedAsTheyBegan)
{
    struct Case {
        const char* name;
        std::function<void(ProbeApplication&)> setUp;
        // notRestored means that the end was read and differs from the start. couldNotVerify means
        // that one of the two could not be read in full, so there is nothing to compare.
        ProbeRestoreCheck clipboard;
        ProbeRestoreCheck caret;
    };
    const Case cases[] = {
        {"both back", [](ProbeApplication&) {}, ProbeRestoreCheck::restored, ProbeRestoreCheck::restored},
        {"an incomplete clipboard before",
         [](ProbeApplication& a) { a.store->promised = {{FakePasteboardStore::plainType}}; },
         ProbeRestoreCheck::couldNotVerify, ProbeRestoreCheck::restored},
        {"a clipboard that becomes incomplete",
         [](ProbeApplication& a) {
             // The restore itself works. The promised data appears just after it, so only the
             // final look at the clipboard is incomplete.
             a.store->after(Op::restore, 1, [&a] { a.store->promised = {{FakePasteboardStore::plainType}}; });
         },
         ProbeRestoreCheck::couldNotVerify, ProbeRestoreCheck::restored},
        {"a clipboard left empty", [](ProbeApplication& a) { a.store->restoreSucceeds = false; },
         ProbeRestoreCheck::notRestored, ProbeRestoreCheck::restored},
        {"a caret left elsewhere",
         [](ProbeApplication& a) {
             a.field->setRangeLands = false;
             a.field->arrowLandsAt = 0;
         },
         ProbeRestoreCheck::restored, ProbeRestoreCheck::notRestored},
        {"a caret unreadable at the end",
         [](ProbeApplication& a) {
             // The caret stays readable until the copy is made, so the run goes through, and only
             // its position at the end is unknown.
             a.field->afterKey = [&a](BoxKey key) {
                 if (key == BoxKey::copy)
                     a.field->rangeScript = [](int) { return std::nullopt; };
             };
         },
         ProbeRestoreCheck::restored, ProbeRestoreCheck::couldNotVerify},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeApplication a;
        c.setUp(a);
        const ProbeReport r = probe(a);
        expectClean(r, a);
        // The restore facts are read through below, so a run that ended early has to stop here.
        ASSERT_EQ(r.status, ProbeStatus::completed);
        EXPECT_EQ(r.restore->clipboard, c.clipboard);
        EXPECT_EQ(r.restore->caret, c.caret);
        EXPECT_EQ(r.restore->pasteboardWrites, 0);
    }
}

TEST(ProbeRun, TimesTheFocusAfterAccessibilityIsSwitchedOn)
{
    ProbeApplication a;
    // A clock moved by hand. Only reading the focus advances it, by 12.5 ms each time.
    double now = 1000;
    a.clock = [&now] { return now; };
    a.switchState = true;
    a.system->switchedOn = true;
    a.system->focusScript = [&a, &now](int read) -> FakeFocusSystem::FocusPair {
        now += 12.5;
        // The element is there from the first read, but its range only from the third, so the
        // focus is not usable until then.
        return {a.field, read >= 3 ? std::optional<TextSpan>(TextSpan{3, 0}) : std::nullopt};
    };
    const ProbeReport r = probe(a);
    expectClean(r, a);
    // The first read ends at 12.5 ms, rounded to 13, and the third at 37.5, rounded to 38. The
    // last number is the count of reads.
    EXPECT_EQ(r.accessibilitySwitch, (ProbeSwitch{true, true, true, 13, 38, 3}));
    // Three reads have two pauses between them. The pauses do not move this clock, so the 38 ms
    // hold only the reads.
    EXPECT_EQ(a.system->pauses, (std::vector<int>{50, 50}));
    EXPECT_EQ(r.timingsMs->captureFocus, 38);
}

TEST(ProbeRun, WithoutANodeItDescribesNoTree)
{
    ProbeApplication a;
    a.withNode = false;
    const ProbeReport r = probe(a);
    expectClean(r, a);
    EXPECT_EQ(r.status, ProbeStatus::completed);
    // Absent, not empty: an empty list would say that the box has no ancestors, while here the
    // tree could not be looked at.
    EXPECT_FALSE(r.ancestors);
    EXPECT_FALSE(r.ancestorsTruncated);
    EXPECT_FALSE(r.descendants);
    EXPECT_FALSE(r.descendantsTruncated);
    EXPECT_FALSE(r.descendantsSkipped);
    // The element is still described, but without the parts that need a node.
    EXPECT_FALSE(r.element->dom);
    EXPECT_FALSE(r.element->attributeNamesReadable);
    EXPECT_TRUE(r.timingsMs);
}

TEST(ProbeRun, AClockThatRunsBackwardsCountsNothing)
{
    ProbeApplication a;
    double now = 5000;
    // Each reading is 7 less than the one before, so each measured span is negative. Such a span
    // has to become 0, since the validator rejects negative counts.
    a.clock = [&now] { return now -= 7; };
    const ProbeReport r = probe(a);
    EXPECT_EQ(r.timingsMs, ProbeTimings{});
    EXPECT_EQ(r.accessibilitySwitch->msUntilFocusedElement, 0);
}
