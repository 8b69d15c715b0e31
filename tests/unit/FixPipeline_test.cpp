/*
 * Runs the whole fix pipeline over fakes: wait for the shortcut keys, read the selection, check
 * it, send it, check the answer and the box again, write by one of several routes, then call the
 * hooks and show the pill. The fixture queues reads and answers, and the hooks append to one log,
 * so a test can compare outcome, pill, clipboard and hook order. State kept between runs, above
 * all lastFix and deepestPass, decides whether the next run is a deeper pass. Time moves only when
 * a test moves it.
 */
#include "fix/FixPipeline.h"

#include "capture/BoxMessages.h"
#include "fakes/AwaitResult.h"
#include "fakes/FakeCaretField.h"
#include "fakes/FakeFixClient.h"
#include "fakes/FakeInputEnvironment.h"
#include "fakes/FakePasteTargets.h"
#include "fakes/FakeSelectionReader.h"
#include "fakes/FakeTextTarget.h"
#include "fakes/RecordingClipboard.h"
#include "fakes/RecordingPillPresenter.h"
#include "fakes/TestSleepers.h"
#include "support/MemoryPreferenceStore.h"
#include "words/DictionaryStore.h"
#include "words/LearnTracker.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>

namespace mendra {

// GoogleTest finds these printers by argument-dependent lookup, so they stand in mendra and not in
// the unnamed namespace below.
void PrintTo(const PillState& state, std::ostream* os)
{
    *os << int(state.kind()) << " \"" << state.title().toStdString() << "\"";
}
void PrintTo(const PipelineOutcome& outcome, std::ostream* os)
{
    *os << outcome.toString().toStdString();
}
void PrintTo(const TextSpan& span, std::ostream* os)
{
    *os << "{" << span.location << ", " << span.length << "}";
}

namespace {

using namespace fakes;
using O = PipelineOutcome;
using P = PillState;

// An answer with the changed flag set. Without passApplied it does not say which pass the service
// used, so it leaves the asked one standing.
FixResult changedTo(const QString& fixed, std::optional<qint64> passApplied = std::nullopt)
{
    FixResult r;
    r.fixed = fixed;
    r.changed = true;
    r.passApplied = passApplied;
    return r;
}

// Leaves changed and the other fields at their defaults, so a test can set source, guarded or
// passApplied on top.
FixResult unchangedAnswer(const QString& text)
{
    FixResult r;
    r.fixed = text;
    return r;
}

// Lets timers that are already due fire and the coroutines they wake run on.
void settle()
{
    // Several rounds, because a coroutine woken in one round can post the event that its next step
    // waits for.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A box that accepts a write but ends up holding something else than what was written.
class MangledBox final : public TextBoxFake<TextTarget> {
public:
    using TextBoxFake::TextBoxFake;
    // The write reports what the base class reports, but the box then holds "?the cat" for a fix
    // of "the cat", so reading it back does not confirm the fix.
    bool setSelectedText(const QString& text) override { return TextBoxFake::setSelectedText(QStringLiteral("?") + text); }
};

// A client that answers after its delay whatever happens to the cancel token.
class DeafClient final : public FixClient {
public:
    DeafClient(Sleeper& sleeper, FixResult answer) : sleeper_(sleeper), answer_(std::move(answer)) {}
    int calls = 0;

protected:
    // The token has no name because it is not looked at: the answer comes once the sleeper has
    // passed 5000 ms, cancelled or not.
    QCoro::Task<FixClientResult> doFix(QString, FixLanguage, QStringList, CancelToken) override
    {
        // Counted before the sleep, so a test can tell that the request is out while the answer is
        // still pending.
        ++calls;
        co_await sleeper_.sleep(5000);
        co_return answer_;
    }

private:
    Sleeper& sleeper_;
    FixResult answer_;
};

// The pipeline over fakes, every hook writing to one log. The default sleeper is a manual clock, so no
// auto-hide or working-pill timer fires unless a test moves the clock on.
class FixPipelineTest : public ::testing::Test {
protected:
    FixPipelineTest() { build(clock); }

    void TearDown() override
    {
        // The pipeline goes first, while the fakes and the log its hooks write to still exist.
        // Then the test waits until no sleep is left on the clock, so that no coroutine wakes
        // after the fixture is gone.
        pipeline.reset();
        spinUntil([this] { return clock.pending() == 0; });
        settle();
    }

    // Replaces the pipeline and sets its hooks again. A test that needs another sleeper or client
    // calls this first and changes hooks or timing afterwards, since a rebuild drops such changes.
    // Without withClient the scripted client is used.
    void build(Sleeper& sleeper, FixClient* withClient = nullptr)
    {
        pipeline = std::make_unique<FixPipeline>(env, reader, clipboard, withClient ? *withClient : client, pill,
                                                 sleeper, FixPipeline::Timing(), [] { return FixLanguage(FixLanguage::en); });
        // The wall clock is separate from the sleeper's clock. Moving wallClock ages the last fix
        // without firing a timer, and clock.advance fires timers without ageing the last fix.
        pipeline->now = [this] { return wallClock; };
        pipeline->recordStats = [this](qint64 words, qint64 changed) {
            log << QStringLiteral("stats(%1,%2)").arg(words).arg(changed);
        };
        // Each change is logged as original>fixed, so a fix of "teh cat" gives
        // corrections(teh>the).
        pipeline->recordCorrections = [this](const QList<WordChange>& changes) {
            QStringList pairs;
            for (const WordChange& c : changes)
                pairs << c.original + QStringLiteral(">") + c.fixed;
            log << QStringLiteral("corrections(%1)").arg(pairs.join(QLatin1Char(' ')));
        };
        pipeline->onConfirmedWrite = [this](const std::shared_ptr<TextTarget>&, const QString&, const QString&,
                                            TextSpan span) {
            log << QStringLiteral("confirmedWrite(%1,%2)").arg(span.location).arg(span.length);
        };
        pipeline->onDelivered = [this](const QString&, const QString&, const std::optional<QString>& bundleID,
                                       const std::optional<FixPipeline::Written>& written, bool learnable,
                                       const QStringList& learned) {
            // The fields are the application, "at" when the written place is known, "learnable" or
            // "told", and the learned words. A landed write in place reads
            // delivered(org.example.Editor,at,learnable,) with nothing after the last comma.
            log << QStringLiteral("delivered(%1,%2,%3,%4)")
                       .arg(bundleID.value_or(QStringLiteral("-")), written ? QStringLiteral("at") : QStringLiteral("-"),
                            learnable ? QStringLiteral("learnable") : QStringLiteral("told"), learned.join(QLatin1Char(' ')));
        };
        pipeline->onFixed = [this] {
            log << QStringLiteral("fixed");
            // Keeps what the pill showed while the hook ran, which proves that the final notice
            // comes later.
            pillAtFixed = pill.current();
        };
    }

    // A focused box holding `value` with `selection` selected.
    template <typename Box = FakeTextTarget>
    std::shared_ptr<Box> box(const QString& value, std::optional<TextSpan> selection = std::nullopt)
    {
        // Selects the whole value unless told otherwise. Lengths are in UTF-16 units, as QString
        // counts them.
        auto target = std::make_shared<Box>(value, selection.value_or(TextSpan{0, value.size()}));
        // The new box takes the focus, so the pipeline's focus checks pass for it and an earlier
        // box is no longer the focused one.
        env.focusedKey = target->elementKey();
        return target;
    }

    // The next read gives the selection of `target`, with its range.
    template <typename Box>
    SelectionSnapshot& willRead(const std::shared_ptr<Box>& target)
    {
        return willRead(SelectionSnapshot(*target->selectedText(), target, target->selection));
    }
    SelectionSnapshot& willRead(SelectionSnapshot snapshot)
    {
        reader.results.push_back(SelectionRead(std::optional(std::move(snapshot))));
        // Returns the queued snapshot itself, so a test can still give it a paste route, a send
        // gate or a caret write before the run reads it.
        return *reader.results.back().value();
    }
    // A read without a target or a range: there is no box to write into, so a fix of it ends as a
    // copy unless the test adds a route.
    SelectionSnapshot& willReadText(const QString& text) { return willRead(SelectionSnapshot(text)); }
    // A focused box whose whole text is selected, and the next read gives that selection.
    std::shared_ptr<FakeTextTarget> willReadBox(const QString& text)
    {
        auto target = box(text);
        willRead(target);
        return target;
    }
    // Requests stay out until the clock has moved on by `ms`.
    void holdRequests(int ms)
    {
        // Puts the client on the manual clock. A run then stays suspended until the test advances
        // the clock, so it must be started with run() and awaited later, not with runOnce().
        client.sleeper = &clock;
        client.delayMs = ms;
    }

    // Waits for the end of the run, so it suits runs that need no step of the manual clock.
    PipelineOutcome runOnce() { return awaitResult(pipeline->run()); }
    // What the pill shows last, ignoring nothing.
    P lastPill() const { return pill.current(); }

    FakeInputEnvironment env;
    FakeSelectionReader reader;
    RecordingClipboard clipboard;
    FakeFixClient client;
    RecordingPillPresenter pill;
    ManualClockSleeper clock;
    // Used in place of the manual clock when a test wants the list of pauses asked for and no
    // waiting.
    RecordingSleeper quick;
    std::unique_ptr<FixPipeline> pipeline;
    QStringList log;
    std::optional<P> pillAtFixed;
    double wallClock = 1'700'000'000;
};

// ---- from the trigger to the request

TEST_F(FixPipelineTest, ModifierWaitPollsEveryTenMillisecondsForUpTo1500)
{
    build(quick);
    // Otherwise the notice's hide delay would also go through this sleeper and end up in the list
    // of pauses.
    pipeline->timing.autoDismiss = false;
    env.heldForLooks = 1'000'000;
    EXPECT_EQ(runOnce(), O::modifiersStuck());
    // 150 pauses of 10 ms make up the 1500 ms limit. The keys count as held for far more looks
    // than that, so the limit ends the wait.
    EXPECT_EQ(quick.sleeps, std::vector<int>(150, 10));
    EXPECT_EQ(lastPill(), P::error(QStringLiteral("Release the shortcut keys")));
    EXPECT_EQ(reader.reads, 0);
    EXPECT_EQ(client.warmCount, 1) << "the warm-up goes out before the wait";

    // Released between the third and the fourth look: three pauses, then the run goes on.
    quick.sleeps.clear();
    // The fake counts its looks across runs, so the count goes back to 0 before the second run.
    env.modifierLooks = 0;
    env.heldForLooks = 3;
    willReadText(QStringLiteral("teh cat"));
    runOnce();
    EXPECT_EQ(quick.sleeps, std::vector<int>(3, 10));
    EXPECT_EQ(client.calls.size(), 1u);
}

TEST_F(FixPipelineTest, SecureInputAndNoFrontAppStopBeforeAnythingIsShownOrRead)
{
    env.secureInput = true;
    EXPECT_EQ(runOnce(), O::secureInput());
    // The list holds the error alone: the check comes before the working pill, unlike the read
    // failures below, which show that pill first.
    EXPECT_EQ(pill.shown, (std::vector<P>{P::error(QStringLiteral("Can't read secure fields"))}));

    env.secureInput = false;
    env.frontApp.reset();
    EXPECT_EQ(runOnce(), O::noFrontmostApp());
    EXPECT_EQ(lastPill(), P::error(QStringLiteral("No app in front")));
    EXPECT_EQ(reader.reads, 0);
    EXPECT_TRUE(client.calls.empty());
}

TEST_F(FixPipelineTest, ReadFailureTable)
{
    struct Case {
        SelectionReadFailure thrown;
        PipelineOutcome outcome;
        QString text;
    };
    using E = SelectionReadError;
    // Each reason a read can fail for has its own outcome and text. Some outcomes are shared: a
    // clipboard that cannot be saved ends as clipboardChanged but with its own message, and a
    // sensitive field ends as secureInput, like the check at the start.
    const Case cases[] = {
        {E::cannotVerifySelection, O::selectionUnverifiable(), "Couldn't check the selection. Nothing changed"},
        {E::cannotReadField, O::fieldUnreadable(), "Couldn't read this box. Select the text instead"},
        {E::selectionChanged, O::selectionChanged(), "Selection changed. Nothing sent"},
        {E::formattedField, O::formattedField(), "This box has formatting. Select the text instead"},
        {E::sensitiveField, O::secureInput(), "Can't read secure fields"},
        {E::fieldTooLong, O::tooLong(), "This box is too long. Select the part to fix"},
        {E::clipboardChanged, O::clipboardChanged(), "Your clipboard changed. Nothing changed"},
        {E::clipboardRestoreFailed, O::clipboardRestoreFailed(), "Couldn't restore your clipboard"},
        {E::clipboardNotSaveable, O::clipboardChanged(), BoxMessages::clipboardNotSaveable()},
        {E::focusMoved, O::appSwitched(), "You moved to another field. Nothing changed"},
        {E::stillSelected, O::replaceFailed("still selected"),
         "Your text is still selected. Press an arrow key before you type"},
        {E::selectionTooLong, O::tooLong(), "Select up to 4000 characters"},
        {SelectionReadFailure::other("reader exploded"), O::selectionFailed("reader exploded"),
         "Couldn't read the selection"},
        {SelectionReadFailure::accessibilityPermissionMissing("accessibilityPermissionMissing"),
         O::selectionFailed("accessibilityPermissionMissing"), "Couldn't read the selection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thrown.description().toStdString());
        reader.results.push_back(SelectionRead::failure(c.thrown));
        EXPECT_EQ(runOnce(), c.outcome);
        EXPECT_EQ(lastPill(), P::error(c.text));
        // The working pill is up before the read begins. The list is cleared after each case, so
        // its front belongs to this run.
        EXPECT_EQ(pill.shown.front(), P::working());
        pill.shown.clear();
    }
    EXPECT_TRUE(client.calls.empty());

    // Nothing selected, or only blanks: the nothing-selected notice.
    EXPECT_EQ(runOnce(), O::emptySelection());
    willReadText(QStringLiteral(" \n\t "));
    EXPECT_EQ(runOnce(), O::emptySelection());
    EXPECT_EQ(lastPill(), P::nothingSelected());
}

TEST_F(FixPipelineTest, ClassificationTable)
{
    const QString emoji = QStringLiteral("\U0001F600");
    // Repeats a short word and cuts it to the exact length, so the limit is tested on text that
    // has letters and would otherwise be sent.
    const auto words = [](int length) { return QStringLiteral("ab ").repeated(length).left(length); };
    struct Case {
        const char* name;
        QString text;
        std::optional<PipelineOutcome> refused; // nothing: sent
        std::optional<P> pill = std::nullopt;
    };
    // The order of the checks matters: 4001 digits are too long, although fewer digits count as
    // nothing selected. Length is counted in characters as a reader sees them: 3996 emoji and the
    // four characters of " hi!" make 4000 and are sent, though they take 3996 * 2 + 4 = 7996
    // UTF-16 units. In the same way 4001 decomposed letters are 4001 characters, one over the
    // limit.
    const Case cases[] = {
        {"blanks", QStringLiteral(" \t\n\u00A0 "), O::emptySelection(), P::nothingSelected()},
        {"digits and punctuation", QStringLiteral("12, 34!"), O::emptySelection(), P::nothingSelected()},
        {"one letter", QStringLiteral("a"), O::tooShort(), P::tooShort()},
        {"one letter in punctuation", QStringLiteral("(a)."), O::tooShort(), P::tooShort()},
        {"one decomposed letter", QStringLiteral("e\u0301!"), O::tooShort(), P::tooShort()},
        {"letter and digit", QStringLiteral("x1"), O::tooShort(), P::tooShort()},
        {"lone file name", QStringLiteral("report.txt"), O::emptySelection(), P::nothingSelected()},
        {"lone identifier", QStringLiteral("getValue"), O::emptySelection(), P::nothingSelected()},
        {"lone plain word", QStringLiteral("recieve"), std::nullopt},
        {"4000 characters", words(4000), std::nullopt},
        {"4001 characters", words(4001), O::tooLong(),
         P::error(QStringLiteral("Select up to 4000 characters"))},
        {"4001 digits: the limit before the letters", QString(4001, QLatin1Char('7')), O::tooLong(),
         P::error(QStringLiteral("Select up to 4000 characters"))},
        {"4000 emoji and a word: 8000 units", emoji.repeated(3996) + QStringLiteral(" hi!"), std::nullopt},
        {"4001 decomposed letters count as 4001", QStringLiteral("e\u0301").repeated(4001), O::tooLong(),
         P::error(QStringLiteral("Select up to 4000 characters"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.calls.clear();
        willReadText(c.text);
        const PipelineOutcome outcome = runOnce();
        if (c.refused) {
            EXPECT_EQ(outcome, *c.refused);
            EXPECT_EQ(lastPill(), *c.pill);
            EXPECT_TRUE(client.calls.empty());
        } else {
            // Stops the test before calls[0] is read from an empty list.
            ASSERT_EQ(client.calls.size(), 1u);
            EXPECT_EQ(client.calls[0].text, c.text);
        }
    }
}

TEST_F(FixPipelineTest, ChecksRunOnTheComposedFormButTheTextIsSentAndWrittenAsRead)
{
    // The decomposed text is longer in units than its composed form, so a composed copy sent or
    // written back would change words the user never touched and shift the written range.
    const QString decomposed = QStringLiteral("cafe\u0301 ole\u0301 teh");
    auto target = box(decomposed);
    willRead(target);
    client.answer = [](const FakeFixClient::Call& call) {
        return FixClientResult(changedTo(QString(call.text).replace(QStringLiteral("teh"), QStringLiteral("the"))));
    };
    const PipelineOutcome outcome = runOnce();
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(client.calls[0].text, decomposed);
    EXPECT_EQ(target->value, QStringLiteral("cafe\u0301 ole\u0301 the"));
    // One word changed, and the range covers the box as it stands after the write, accents still
    // decomposed.
    EXPECT_EQ(outcome, O::replaced(1, ReplaceOutcome::confirmed({0, target->value.size()})));
}

TEST_F(FixPipelineTest, RequestCarriesLanguagePassFixIDAndTheMatchingDictionaryWords)
{
    pipeline->language = [] { return FixLanguage(FixLanguage::nl); };
    pipeline->startPass = [] { return qint64(2); };
    QStringList words;
    // All 61 dictionary words occur in the text, more than a request carries, so the list is cut
    // to 50.
    for (int i = 0; i < 60; ++i)
        words << QStringLiteral("word%1").arg(i);
    words << QStringLiteral("Zorblax");
    pipeline->keepWords = [words] { return words; };
    QString text = QStringLiteral("Zorblax says hi to");
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral(" word%1").arg(i);
    willReadText(text);
    runOnce();
    ASSERT_EQ(client.calls.size(), 1u);
    const FakeFixClient::Call& call = client.calls[0];
    EXPECT_EQ(call.language, FixLanguage::nl);
    EXPECT_EQ(call.keep.size(), 50);
    ASSERT_TRUE(call.options);
    // There is no last fix, so the pass is the start pass of 2 and the identifier is a new one.
    EXPECT_EQ(call.options->pass, 2);
    EXPECT_FALSE(call.options->endMarks);
    EXPECT_EQ(call.options->fixID.size(), 32);
}

TEST_F(FixPipelineTest, SendGateTable)
{
    struct Case {
        SendGate verdict;
        std::optional<PipelineOutcome> outcome; // nothing: sent
        QString text;
    };
    // The gate is asked between the read and the request. Anything but pass ends the run with
    // nothing sent, and each verdict keeps its own outcome, so a box that cannot be read is told
    // apart from one that changed.
    const Case cases[] = {
        {SendGate::pass, std::nullopt, {}},
        {SendGate::moved, O::appSwitched(), "You switched apps. Nothing sent"},
        {SendGate::cannotCheck, O::fieldUnreadable(), "Couldn't read this box. Select the text instead"},
        {SendGate::selectionChanged, O::selectionChanged(), "Selection changed. Nothing sent"},
        {SendGate::textChanged, O::replaceFailed("text changed before send"), "Text changed. Try again"},
        {SendGate::sensitive, O::secureInput(), "Can't read secure fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.verdict));
        client.calls.clear();
        willReadText(QStringLiteral("teh cat")).sendGate = [v = c.verdict] { return v; };
        const PipelineOutcome outcome = runOnce();
        if (c.outcome) {
            EXPECT_EQ(outcome, *c.outcome);
            EXPECT_EQ(lastPill(), P::error(c.text));
            EXPECT_TRUE(client.calls.empty());
        } else {
            EXPECT_EQ(client.calls.size(), 1u);
        }
    }
}

TEST_F(FixPipelineTest, RequestFailureTable)
{
    struct Case {
        const char* name;
        // A function instead of a value, so that one row can throw. An exception from the client
        // must end as a failed request with its message, not escape from the run.
        std::function<FixClientResult()> answer;
        PipelineOutcome outcome;
        P pill;
    };
    const Case cases[] = {
        {"timeout", [] { return FixClientResult::failure(FixClientError::timeout()); },
         O::requestFailed("timeout"), P::timedOut()},
        {"http", [] { return FixClientResult::failure(FixClientError::http(500)); }, O::requestFailed("http 500"),
         P::error(QStringLiteral("Corvane had a problem"))},
        {"unauthorized", [] { return FixClientResult::failure(FixClientError::unauthorized()); },
         O::requestFailed("unauthorized"), P::error(QStringLiteral("Device not recognised"))},
        {"foreign error", []() -> FixClientResult { throw std::runtime_error("socket on fire"); },
         O::requestFailed("socket on fire"), P::error(QStringLiteral("Couldn't reach Corvane"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LastFix before;
        before.fixID = QStringLiteral("kept");
        // A last fix put there by hand, to see that a failure neither clears nor replaces it.
        pipeline->lastFix = before;
        willReadText(QStringLiteral("teh cat"));
        client.answer = [&c](const FakeFixClient::Call&) { return c.answer(); };
        EXPECT_EQ(runOnce(), c.outcome);
        EXPECT_EQ(lastPill(), c.pill);
        ASSERT_TRUE(pipeline->lastFix);
        EXPECT_EQ(pipeline->lastFix->fixID, QStringLiteral("kept")) << "a failed request leaves the last fix";
        // Must hold after the exception too, or each later press would be answered as busy.
        EXPECT_FALSE(pipeline->isRunning());
    }
}

// ---- the answer

TEST_F(FixPipelineTest, UnchangedAnswers)
{
    // The same text back, even marked changed: "No changes", and the words were still checked.
    willReadText(QStringLiteral("the cat sat"));
    // The flag says changed but the text is the same, and the text decides.
    client.script.push_back(changedTo(QStringLiteral("the cat sat")));
    EXPECT_EQ(runOnce(), O::unchanged());
    EXPECT_EQ(lastPill(), P::noChanges());
    // Three words checked and none changed: the statistics count an unchanged answer as well.
    EXPECT_EQ(log, QStringList{"stats(3,0)"});
    ASSERT_TRUE(pipeline->lastFix);
    EXPECT_EQ(pipeline->lastFix->at, wallClock);

    // Unchanged with a source: try again, nothing counted, last fix as it was.
    log.clear();
    const std::optional<LastFix> kept = pipeline->lastFix;
    // Past the 30 s window, so the next read starts a fresh fix.
    wallClock += 100; // not a deeper pass
    willReadText(QStringLiteral("teh cat"));
    FixResult fallback = unchangedAnswer(QStringLiteral("teh cat"));
    // An unchanged answer that names a source counts as no real answer: the user is asked to tap
    // again, no words are counted and the last fix stays as it was.
    fallback.source = QStringLiteral("backup");
    client.script.push_back(fallback);
    EXPECT_EQ(runOnce(), O::notFixedTryAgain());
    EXPECT_EQ(lastPill(), P::error(QStringLiteral("Not fixed this time. Tap again")));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(pipeline->lastFix->fixID, kept->fixID);

    // The service declined.
    willReadText(QStringLiteral("teh dog"));
    FixResult declined = unchangedAnswer(QStringLiteral("teh dog"));
    // The flag gives its own outcome and pill, although the text is the same as in the cases
    // above.
    declined.guarded = true;
    client.script.push_back(declined);
    EXPECT_EQ(runOnce(), O::guarded());
    EXPECT_EQ(lastPill(), P::guarded());
}

TEST_F(FixPipelineTest, AFixThatProtectionUndoesCompletelyEndsGuarded)
{
    // The service only changed a link: protection puts it back, so nothing of the fix is left.
    const QString text = QStringLiteral("see https://exmaple.com/teh now");
    auto target = box(text);
    willRead(target);
    client.script.push_back(changedTo(QStringLiteral("see https://example.com/the now")));
    EXPECT_EQ(runOnce(), O::guarded());
    EXPECT_EQ(lastPill(), P::guarded());
    EXPECT_EQ(target->value, text);
    EXPECT_TRUE(target->writes.isEmpty());
    // The words are still counted, with 0 changed, because the change to the link was undone
    // before anything was compared or written.
    EXPECT_EQ(log, QStringList{"stats(3,0)"});
}

TEST_F(FixPipelineTest, EdgesAndPasteLiteralsOfTheOriginalSurviveTheAnswer)
{
    const QString text = QStringLiteral("  teh Zorblax-9 cat \n");
    auto target = box(text);
    auto paste = std::make_shared<FakePasteTarget>();
    // Text that the paste route names as literal must come through unchanged. The answer turned
    // the hyphen of "Zorblax-9" into a space, and the original spelling is put back.
    paste->literals = {QStringLiteral("Zorblax-9")};
    willRead(target).paste = paste;
    client.script.push_back(changedTo(QStringLiteral("The Zorblax 9 cat.")));
    runOnce();
    ASSERT_EQ(paste->calls.size(), 1u);
    EXPECT_EQ(paste->calls[0].first, text);
    // The two leading blanks and the trailing blank and newline come from the original, since the
    // answer has neither. The paste gets the whole text, edges included.
    EXPECT_EQ(paste->calls[0].second, QStringLiteral("  The Zorblax-9 cat. \n"));
}

TEST_F(FixPipelineTest, ServiceApplyingALowerPassCapsTheDeeperPasses)
{
    pipeline->startPass = [] { return qint64(2); };
    willReadText(QStringLiteral("teh cat"));
    FixResult lower = unchangedAnswer(QStringLiteral("teh cat"));
    // Pass 2 was asked for but the service reports pass 1. The pipeline takes that as the deepest
    // pass on offer and says so at once, even though the text came back unchanged.
    lower.passApplied = 1;
    client.script.push_back(lower);
    EXPECT_EQ(runOnce(), O::unchanged());
    EXPECT_EQ(lastPill(), P::deepest());
    EXPECT_EQ(pipeline->deepestPass, 1);

    wallClock += 5;
    willReadText(QStringLiteral("teh cat"));
    // Within the window and already at the cap of 1, so the run ends before a request: the call
    // count stays at 1.
    EXPECT_EQ(runOnce(), O::deepest());
    EXPECT_EQ(client.calls.size(), 1u);
}

TEST_F(FixPipelineTest, ChecksBeforeWritingTable)
{
    struct Case {
        const char* name;
        // Runs inside the client's answer, after the text was read and sent and before the write,
        // which is when a user may have moved on.
        std::function<void(FakeInputEnvironment&)> meanwhile;
        PipelineOutcome outcome;
        QString text;
    };
    const Case cases[] = {
        {"other app", [](FakeInputEnvironment& e) { e.frontApp = AppIdentity{4242, QStringLiteral("org.other")}; },
         O::appSwitched(), "You switched apps. Nothing changed"},
        {"no app", [](FakeInputEnvironment& e) { e.frontApp.reset(); }, O::appSwitched(),
         "You switched apps. Nothing changed"},
        {"secure input", [](FakeInputEnvironment& e) { e.secureInput = true; }, O::secureInput(),
         "Can't write while a secure field is active"},
        {"focus moved", [](FakeInputEnvironment& e) { e.focusedKey = ElementKey::of(7); }, O::appSwitched(),
         "You moved to another field. Nothing changed"},
        {"focus unknown", [](FakeInputEnvironment& e) { e.focusedKey.reset(); }, O::appSwitched(),
         "You moved to another field. Nothing changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before may have changed the application or the secure input state, so both are
        // put back. willReadBox then moves the focus to the new box.
        env.frontApp = AppIdentity{4242, QStringLiteral("org.example.Editor")};
        env.secureInput = false;
        auto target = willReadBox(QStringLiteral("teh cat"));
        client.answer = [&](const FakeFixClient::Call&) {
            c.meanwhile(env);
            return FixClientResult(changedTo(QStringLiteral("the cat")));
        };
        EXPECT_EQ(runOnce(), c.outcome);
        EXPECT_EQ(lastPill(), P::error(c.text));
        EXPECT_TRUE(target->writes.isEmpty());
        // A run stopped here does not leave the fix on the clipboard either, unlike the write
        // routes that end as a copy.
        EXPECT_TRUE(clipboard.copies.isEmpty());
        EXPECT_FALSE(pipeline->lastFix);
    }
}

// ---- the write routes

struct RouteCase {
    const char* name;
    PipelineOutcome outcome;
    P pill;
    // The texts expected as plain copies, empty when the fix was written, pasted or dropped.
    QStringList copies;
    QStringList log;
    // The fix landed, confirmed: a deeper pass may start from it. Any other write forgets the last fix.
    bool deeperFrom = false;
};

// The hooks of a verified paste. The "-" stands for an unknown place: a paste does not report
// where its text went, so there is no confirmedWrite either.
const QStringList landedByPaste = {"stats(2,1)", "corrections(teh>the)", "delivered(org.example.Editor,-,learnable,)",
                                   "fixed"};
// An unverified paste is delivered as "told", which keeps it out of learning, and onFixed is not
// called.
const QStringList toldByPaste = {"stats(2,1)", "corrections(teh>the)", "delivered(org.example.Editor,-,told,)"};
// For a copy, or a write in place that could not be confirmed: the words count, but nothing is
// reported as delivered.
const QStringList counted = {"stats(2,1)", "corrections(teh>the)"};
// The hooks of a confirmed write in place, whose range covers the 7 units of "the cat".
const QStringList landedInPlace = {"stats(2,1)", "corrections(teh>the)", "confirmedWrite(0,7)",
                                   "delivered(org.example.Editor,at,learnable,)", "fixed"};

class RouteTest : public FixPipelineTest {
protected:
    // Runs one case and compares outcome, pill, copies, hooks and last fix with the row. The read
    // and the answer must be queued before the call.
    void check(const RouteCase& c)
    {
        // An earlier fix in another box, which this one replaces or clears.
        pipeline->lastFix = LastFix{.fixID = QStringLiteral("earlier"), .element = ElementKey::of(QStringLiteral("elsewhere")),
                                    .result = QStringLiteral("an earlier fix"), .at = wallClock};
        const PipelineOutcome outcome = runOnce();
        EXPECT_EQ(outcome, c.outcome) << outcome.toString().toStdString();
        EXPECT_EQ(lastPill(), c.pill) << lastPill().title().toStdString();
        EXPECT_EQ(clipboard.copies, c.copies);
        EXPECT_EQ(log, c.log);
        if (c.deeperFrom) {
            // A deeper pass needs a last fix that names the focused box, so both a new identifier
            // and the right element are asked for.
            EXPECT_TRUE(pipeline->lastFix && pipeline->lastFix->fixID != QStringLiteral("earlier")
                        && pipeline->lastFix->element == env.focusedKey)
                << "the landed fix is the last one";
        } else {
            EXPECT_FALSE(pipeline->lastFix) << "an unconfirmed, unverified or copied write leaves no last fix";
        }
        // Clears what the next row compares, so rows in one test do not depend on each other.
        log.clear();
        clipboard.copies.clear();
        pipeline->lastFix.reset();
    }
};

TEST_F(RouteTest, PasteResults)
{
    using K = PasteWriteResult;
    // What a failed paste leads to depends on what it left behind. A changed selection, unmappable
    // formatting or a paste that was not written ends as a copy and is counted. A clipboard that
    // another program changed or that was not restored is left alone, with no copy and no count.
    const std::pair<PasteWriteResult, RouteCase> rows[] = {
        {K::verified(), {"verified", O::pasted(1, true), P::done(1), {}, landedByPaste, true}},
        {K::unverified(), {"unverified", O::pasted(1, false), P::fixedUnverified(), {}, toldByPaste}},
        {K::selectionChanged(),
         {"selectionChanged", O::copiedBecause(1, CopyReason::selectionChanged),
          P::copiedBecause(CopyReason::selectionChanged), {"the cat"}, counted}},
        {K::formattingUnmappable(),
         {"formattingUnmappable", O::copiedBecause(1, CopyReason::formattingUnmappable),
          P::copiedBecause(CopyReason::formattingUnmappable), {"the cat"}, counted}},
        // Another writer's fresh clipboard stays; nothing is copied over it.
        {K::clipboardChanged(),
         {"clipboardChanged", O::copiedBecause(1, CopyReason::clipboardChanged),
          P::copiedBecause(CopyReason::clipboardChanged), {}, {}}},
        {K::clipboardNotRestored(),
         {"clipboardNotRestored", O::clipboardRestoreFailed(),
          P::error(QStringLiteral("Couldn't restore your clipboard")), {}, {}}},
        {K::notWritten(QStringLiteral("paste key")),
         {"notWritten", O::copiedInstead(1), P::copiedForPaste(), {"the cat"}, counted}},
        // The fix waits on the clipboard for a program that has not asked for it: nothing is copied or counted.
        {K::notTaken(),
         {"notTaken", O::replaceFailed("paste not taken"),
          P::error(QStringLiteral("The app hasn't pasted yet. The fix is on your clipboard")), {}, {}}},
    };
    for (const auto& [result, c] : rows) {
        SCOPED_TRACE(c.name);
        auto paste = std::make_shared<FakePasteTarget>();
        paste->result = result;
        willRead(box(QStringLiteral("teh cat"))).paste = paste;
        client.script.push_back(changedTo(QStringLiteral("the cat")));
        check(c);
        // One attempt per fix: a paste that failed is not tried again, which could put the text in
        // twice.
        EXPECT_EQ(paste->calls.size(), 1u);
    }
}

TEST_F(RouteTest, WholeBoxPasteResults)
{
    using K = BoxWriteResult;
    // A row for a write that was refused: an error, no copy, no hooks and no last fix.
    const auto stop = [](const char* name, PipelineOutcome o, const char* text) {
        return RouteCase{name, std::move(o), P::error(QString::fromUtf8(text)), {}, {}};
    };
    // The read covered the whole box without a selection of the user's, so a refused write ends
    // with an error here. The same selectionChanged that leads to a copy in the selection paste
    // above stops the run.
    const std::pair<BoxWriteResult, RouteCase> rows[] = {
        {K::verified, {"verified", O::pasted(1, true), P::done(1), {}, landedByPaste, true}},
        {K::unverified, {"unverified", O::pasted(1, false), P::fixedUnverified(), {}, toldByPaste}},
        {K::moved, stop("moved", O::appSwitched(), "You moved to another field. Nothing changed")},
        {K::changedMeanwhile,
         stop("changedMeanwhile", O::replaceFailed("text changed"), "Text changed while fixing. Nothing changed")},
        {K::selectionChanged,
         stop("selectionChanged", O::selectionChanged(), "Selection changed while fixing. Nothing changed")},
        {K::unreadable,
         stop("unreadable", O::replaceFailed("field unreadable"), "Couldn't read this box. Nothing changed")},
        {K::formattingUnmappable,
         stop("formattingUnmappable", O::formattedField(), "This box has formatting. Select the text instead")},
        {K::clipboardChanged, stop("clipboardChanged", O::clipboardChanged(), "Your clipboard changed. Nothing changed")},
        {K::clipboardNotRestored,
         stop("clipboardNotRestored", O::clipboardRestoreFailed(), "Couldn't restore your clipboard")},
        {K::notWritten, stop("notWritten", O::replaceFailed("not written"), "Couldn't write here. Nothing changed")},
        {K::stillSelected, stop("stillSelected", O::replaceFailed("still selected"),
                                "Your text is still selected. Press an arrow key before you type")},
        {K::notTaken, stop("notTaken", O::replaceFailed("paste not taken"),
                           "The app hasn't pasted yet. The fix is on your clipboard")},
    };
    for (const auto& [result, c] : rows) {
        SCOPED_TRACE(c.name);
        auto route = std::make_shared<FakeBoxPasteTarget>();
        route->result = result;
        // The span {7, 0} is a caret at the end: the text came from the whole box, not from a
        // selection.
        willRead(SelectionSnapshot(QStringLiteral("teh cat"), box(QStringLiteral("teh cat"), TextSpan{7, 0})))
            .boxPaste = route;
        client.script.push_back(changedTo(QStringLiteral("the cat")));
        check(c);
    }
}

TEST_F(RouteTest, CaretWriteResults)
{
    using K = CaretWriteResult;
    const auto stop = [](const char* name, PipelineOutcome o, const char* text) {
        return RouteCase{name, std::move(o), P::error(QString::fromUtf8(text)), {}, {}};
    };
    // A write that landed but left the text selected runs the same hooks as a plain confirmed one;
    // only its pill differs. Unconfirmed and readBackFailed also share an outcome and differ in
    // the pill, and since neither is known to have landed, the words are counted but nothing is
    // delivered.
    const std::pair<CaretWriteResult, RouteCase> rows[] = {
        {K::confirmed({0, 7}),
         {"confirmed", O::replaced(1, ReplaceOutcome::confirmed({0, 7})), P::done(1), {}, landedInPlace, true}},
        {K::confirmedButSelected({0, 7}),
         {"confirmedButSelected", O::replaced(1, ReplaceOutcome::confirmed({0, 7})), P::fixedButSelected(), {},
          landedInPlace, true}},
        {K::unconfirmed(), {"unconfirmed", O::replaced(1, ReplaceOutcome::unconfirmed()), P::fixedUnverified(), {}, counted}},
        {K::readBackFailed(),
         {"readBackFailed", O::replaced(1, ReplaceOutcome::unconfirmed()), P::readBackFailed(), {}, counted}},
        {K::changedMeanwhile(),
         stop("changedMeanwhile", O::replaceFailed("text changed"), "Text changed while fixing. Nothing changed")},
        {K::unreadable(),
         stop("unreadable", O::replaceFailed("field unreadable"), "Couldn't read this box. Nothing changed")},
        {K::selectionChanged(),
         stop("selectionChanged", O::selectionChanged(), "Selection changed while fixing. Nothing changed")},
        {K::formatted(), stop("formatted", O::formattedField(), "This box has formatting. Select the text instead")},
        {K::tooLarge(), stop("tooLarge", O::tooLong(), "This box is too long. Select the part to fix")},
        {K::notWritten(), stop("notWritten", O::replaceFailed("not written"), "Couldn't write here. Nothing changed")},
    };
    for (const auto& [result, c] : rows) {
        SCOPED_TRACE(c.name);
        QStringList written;
        SelectionSnapshot& read =
            willRead(SelectionSnapshot(QStringLiteral("teh cat"), box(QStringLiteral("teh cat"), TextSpan{7, 0})));
        // Stands in for the write itself: it notes the fix it was given and returns the result of
        // the row.
        read.caretWrite = [&written, r = result](const QString& fix) {
            written << fix;
            return r;
        };
        client.script.push_back(changedTo(QStringLiteral("the cat")));
        check(c);
        EXPECT_EQ(written, QStringList{"the cat"});
    }

    // A whole-box write without a box to tell the hooks about: copied instead.
    SelectionSnapshot bare(QStringLiteral("teh cat"));
    // The write would report success, so the copy in the outcome shows that this route was not
    // taken without a target.
    bare.caretWrite = [](const QString&) { return CaretWriteResult::confirmed({0, 7}); };
    willRead(bare);
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    check({"no target", O::copiedInstead(1), P::copiedForPaste(), {"the cat"}, counted});
}

TEST_F(RouteTest, AccessibilityWriteResults)
{
    // Lands and reads back.
    auto target = willReadBox(QStringLiteral("teh cat"));
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    check({"confirmed", O::replaced(1, ReplaceOutcome::confirmed({0, 7})), P::done(1), {}, landedInPlace, true});
    EXPECT_EQ(target->value, QStringLiteral("the cat"));

    // Said yes, changed nothing, text still selected: the write did not happen.
    target = box(QStringLiteral("teh cat"));
    // The setter reports success while the value stays "teh cat". Reading the box back is what
    // reveals it, and with the old text still selected a copy is the way left.
    target->writesLand = false;
    willRead(target);
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    check({"not written", O::copiedInstead(1), P::copiedForPaste(), {"the cat"}, counted});

    // Read in another normal form than the box holds (a decomposed é): still the selection that was read.
    target = box(QStringLiteral("teh cafe\u0301"));
    willRead(SelectionSnapshot(QStringLiteral("teh caf\u00e9"), target, target->selection));
    client.script.push_back(changedTo(QStringLiteral("the caf\u00e9")));
    // The box held 9 units with the decomposed é, and the fix has 8, so the confirmed range is {0,
    // 8}. Comparing by units would have taken the selection for a changed one and copied the fix.
    check({"canonically equal", O::replaced(1, ReplaceOutcome::confirmed({0, 8})), P::done(1), {},
           {"stats(2,1)", "corrections(teh>the)", "confirmedWrite(0,8)", "delivered(org.example.Editor,at,learnable,)",
            "fixed"},
           true});
    EXPECT_EQ(target->value, QStringLiteral("the caf\u00e9"));

    // Wrote something else.
    auto mangled = box<MangledBox>(QStringLiteral("teh cat"));
    willRead(mangled);
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    check({"unconfirmed", O::replaced(1, ReplaceOutcome::unconfirmed()), P::fixedUnverified(), {}, counted});

    // The selection is no longer what was read.
    target = box(QStringLiteral("teh cat"));
    willRead(target);
    client.answer = [&](const FakeFixClient::Call&) {
        // Moves the selection while the request is out, so that the check before the write finds
        // another range than the one read.
        target->selection = {0, 3};
        return FixClientResult(changedTo(QStringLiteral("the cat")));
    };
    check({"selection moved", O::copiedInstead(1), P::copiedForPaste(), {"the cat"}, counted});
    EXPECT_EQ(target->value, QStringLiteral("teh cat"));
    // Back to the script, which answers the remaining cases.
    client.answer = nullptr;

    // Not settable and no whole-value route: the paste fallback, else a copy.
    target = box(QStringLiteral("teh cat"));
    target->settable = false;
    auto fallback = std::make_shared<FakePasteTarget>();
    willRead(target).pasteFallback = fallback;
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    check({"fallback", O::pasted(1, true), P::done(1), {}, landedByPaste, true});
    EXPECT_EQ(fallback->calls.size(), 1u);

    target = box(QStringLiteral("teh cat"));
    target->settable = false;
    willRead(target);
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    check({"no fallback", O::copiedInstead(1), P::copiedForPaste(), {"the cat"}, counted});

    // No target at all; and a clipboard that refuses the copy.
    willReadText(QStringLiteral("teh cat"));
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    check({"no route", O::copiedInstead(1), P::copiedForPaste(), {"the cat"}, counted});

    // Stays in force until it is set again, so the cases with a refusing clipboard come last. A
    // fix that could not even be copied reached no one, and its words are not counted.
    clipboard.refusal = Clipboard::Copy::failed;
    willReadText(QStringLiteral("teh cat"));
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    check({"copy fails", O::replaceFailed("copy"), P::error(QStringLiteral("Couldn't copy the fix")), {}, {}});

    // What the clipboard holds could not be saved: nothing goes over it, and the pill says why.
    clipboard.refusal = Clipboard::Copy::notSavable;
    willReadText(QStringLiteral("teh cat"));
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    check({"clipboard not savable", O::replaceFailed("clipboard not savable"),
           P::error(QStringLiteral("Your clipboard couldn't be saved. Fix not copied")), {}, {}});
}

TEST_F(RouteTest, SelectionValueWriteResults)
{
    struct Row {
        RouteCase expect;
        // Sets how the box misbehaves, applied after the box was made and before it is read.
        std::function<void(FakeCaretField&)> box;
        bool withFallback = false;
    };
    const Row rows[] = {
        {{"confirmed", O::replaced(1, ReplaceOutcome::confirmed({0, 7})), P::done(1), {}, landedInPlace, true},
         [](FakeCaretField&) {}},
        {{"confirmedButSelected", O::replaced(1, ReplaceOutcome::confirmed({0, 7})), P::fixedButSelected(), {},
          landedInPlace, true},
         [](FakeCaretField& f) {
             // The program selects everything after a write and refuses a new range, so the caret
             // cannot be put back. The text landed all the same, hence the full set of hooks.
             f.selectsAllOnSet = true;
             f.rangeWritesLand = false;
         }},
        {{"unconfirmed", O::replaced(1, ReplaceOutcome::unconfirmed()), P::fixedUnverified(), {}, counted},
         [](FakeCaretField& f) { f.transformOnSet = [](const QString& v) { return v + QStringLiteral("!"); }; }},
        {{"readBackFailed", O::replaced(1, ReplaceOutcome::unconfirmed()), P::readBackFailed(), {}, counted},
         [](FakeCaretField& f) { f.unreadableAfterSet = true; }},
        {{"changed", O::copiedInstead(1), P::copiedForPaste(), {"the cat"}, counted},
         [](FakeCaretField& f) { f.selection = {0, 3}; }},
        {{"notWritten, fallback", O::pasted(1, true), P::done(1), {}, landedByPaste, true},
         [](FakeCaretField& f) { f.valueWritesLand = false; }, true},
        // The box's program did not answer the write: it may still make it, so the fallback's paste must not go
        // in as well, and the user is told to check, never that nothing changed.
        {{"unanswered, fallback held back", O::replaced(1, ReplaceOutcome::unconfirmed()), P::fixedUnverified(), {},
          counted},
         [](FakeCaretField& f) {
             f.answersSetValue = false;
             f.valueWritesLand = false;
         },
         true},
        {{"notPossible, no fallback", O::copiedInstead(1), P::copiedForPaste(), {"the cat"}, counted},
         [](FakeCaretField& f) { f.valueSettableAnswer = false; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expect.name);
        auto field = box<FakeCaretField>(QStringLiteral("teh cat"));
        // The selected text cannot be set in place, which sends the fix to the next route, setting
        // the box's whole value.
        field->settable = false;
        row.box(*field);
        SelectionSnapshot& read = willRead(SelectionSnapshot(QStringLiteral("teh cat"), field, TextSpan{0, 7}));
        std::shared_ptr<FakePasteTarget> fallback;
        if (row.withFallback)
            read.pasteFallback = fallback = std::make_shared<FakePasteTarget>();
        client.script.push_back(changedTo(QStringLiteral("the cat")));
        check(row.expect);
        // At most one try: a box that was refused beforehand has none, and a failed write is not
        // repeated.
        EXPECT_LE(field->valueWrites.size(), 1);
        if (fallback)
            EXPECT_EQ(fallback->calls.size(), row.expect.outcome.kind() == O::Kind::pasted ? 1u : 0u);
    }
}

// A write of plain text over formatting or an embedded object would flatten it, by whichever route it went in: the
// fix is copied with the message, and nothing is written or pasted. Formatting outside the selection is no
// reason: the paste over the plain selection goes ahead.
TEST_F(RouteTest, AccessibilityWritesNeverFlattenFormatting)
{
    // Formatting is laid over the value as runs of a range and its attributes. The run {0, 3}
    // makes "teh" bold.
    const QVariantMap bold{
        {QStringLiteral("AXFont"), QVariantMap{{QStringLiteral("AXFontName"), QStringLiteral("Sans Bold")}}}};
    const QVariantMap link{{QStringLiteral("AXLink"), true}};
    const RouteCase refused{"refused", O::copiedBecause(1, CopyReason::formattingUnmappable),
                            P::copiedBecause(CopyReason::formattingUnmappable), {"the cat"}, counted};
    struct Row {
        const char* name;
        QString value;
        QList<AttributedString::Run> runs;
        bool settable; // the selected text can be set in place
        RouteCase expect;
    };
    const QString object = QStringLiteral("teh \uFFFC cat");
    const Row rows[] = {
        {"a bold word, set in place", "teh cat", {{{0, 3}, bold}}, true, refused},
        {"a bold word, by the whole value or the paste", "teh cat", {{{0, 3}, bold}}, false, refused},
        {"a link", "teh cat", {{{4, 3}, link}}, false, refused},
        {"an embedded object", object, {}, false, refused},
        {"formatting outside the selection", "teh cat bold", {{{8, 4}, bold}}, false,
         {"pasted", O::pasted(1, true), P::done(1), {}, landedByPaste, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The object text is selected whole, 9 units with the placeholder as one of them. The
        // others select the first 7, which leaves the bold word at 8 in "teh cat bold" outside.
        auto field = box<FakeCaretField>(row.value, TextSpan{0, row.value == object ? 9 : 7});
        field->runs = row.runs;
        field->settable = row.settable;
        auto fallback = std::make_shared<FakePasteTarget>();
        // A working fallback is there in each row, so a refused row shows that the paste was held
        // back and was not merely missing.
        willRead(field).pasteFallback = fallback;
        client.script.push_back(changedTo(row.value == object ? QStringLiteral("the \uFFFC cat")
                                                              : QStringLiteral("the cat")));
        RouteCase expect = row.expect;
        // The copied fix keeps the object's placeholder, so this row's expected copy differs from
        // the shared one.
        if (row.value == object && !expect.copies.isEmpty())
            expect.copies = {QStringLiteral("the \uFFFC cat")};
        check(expect);
        EXPECT_TRUE(field->writes.isEmpty());
        EXPECT_TRUE(field->valueWrites.isEmpty());
        EXPECT_EQ(fallback->calls.size(), expect.outcome.kind() == O::Kind::pasted ? 1u : 0u);
    }
}

// ---- hooks

TEST_F(FixPipelineTest, HooksOfALandedFixRunInOrderBeforeThePill)
{
    auto target = willReadBox(QStringLiteral("teh cat"));
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    runOnce();
    EXPECT_EQ(log, landedInPlace);
    // The hooks run while the working pill is still up; a hook that reads the pill does not see
    // the outcome yet.
    EXPECT_EQ(pillAtFixed, P::working()) << "the pill shows the outcome after every hook";
    EXPECT_EQ(lastPill(), P::done(1));
}

TEST_F(FixPipelineTest, PracticeRecordsNothingAndCallsOnlyOnFixed)
{
    pipeline->isPractice = true;
    MemoryPreferenceStore prefs;
    LearnTracker learner{DictionaryStore(prefs)};
    // A learner is connected although practice must not use it, so the empty result at the end
    // means something.
    pipeline->learner = &learner;

    willRead(box(QStringLiteral("teh cat")));
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    EXPECT_EQ(runOnce(), O::replaced(1, ReplaceOutcome::confirmed({0, 7})));
    // The same write outside practice logs statistics, corrections, the confirmed write and the
    // delivery as well.
    EXPECT_EQ(log, QStringList{"fixed"});

    auto paste = std::make_shared<FakePasteTarget>();
    willRead(box(QStringLiteral("teh dog"))).paste = paste;
    client.script.push_back(changedTo(QStringLiteral("the dog")));
    EXPECT_EQ(runOnce(), O::pasted(1, true));
    EXPECT_EQ(log, (QStringList{"fixed", "fixed"}));

    log.clear();
    willReadText(QStringLiteral("teh cow")); // copied: no onFixed either
    client.script.push_back(changedTo(QStringLiteral("the cow")));
    EXPECT_EQ(runOnce(), O::copiedInstead(1));
    willReadText(QStringLiteral("the end"));
    // With no answer left in the script, the fake client sends the text back unchanged.
    EXPECT_EQ(runOnce(), O::unchanged());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(learner.last());
}

TEST_F(FixPipelineTest, LearnerRemembersLearnableFixesAndForgetsOnAToldOne)
{
    MemoryPreferenceStore prefs;
    LearnTracker learner{DictionaryStore(prefs)};
    pipeline->learner = &learner;

    willRead(box(QStringLiteral("teh cat")));
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    runOnce();
    ASSERT_TRUE(learner.last());
    EXPECT_EQ(learner.last()->fixed, QStringLiteral("the cat"));
    EXPECT_EQ(learner.last()->bundleID, QStringLiteral("org.example.Editor"));

    auto paste = std::make_shared<FakePasteTarget>();
    // A paste that may not have landed clears what the learner held. Otherwise it would go on
    // comparing against the fix before, which is no longer the latest text.
    paste->result = PasteWriteResult::unverified();
    willRead(box(QStringLiteral("teh dog"))).paste = paste;
    client.script.push_back(changedTo(QStringLiteral("the dog")));
    runOnce();
    EXPECT_FALSE(learner.last());
}

// ---- escalation

TEST_F(FixPipelineTest, ThreePassesOfOneFixThenDeepestWithTheCaretBack)
{
    auto target = willReadBox(QStringLiteral("Well, teh cat sat on teh mat."));
    client.script.push_back(changedTo(QStringLiteral("Well, the cat sat on the mat."), 1));
    client.script.push_back(changedTo(QStringLiteral("Well, the cat sat on the mat!"), 2));
    client.script.push_back(changedTo(QStringLiteral("The cat sat on the mat."), 3));
    // The hint counts as not shown all through the test, so that the single mark at the end comes
    // from the pipeline asking on the first pass and not on the deeper ones.
    pipeline->deeperHintShown = [] { return false; };
    int hints = 0;
    pipeline->markDeeperHintShown = [&hints] { ++hints; };

    EXPECT_EQ(runOnce(), O::replaced(2, ReplaceOutcome::confirmed({0, 29})));
    EXPECT_EQ(lastPill(), P::doneTapAgain(2));
    // The caret goes behind the written text, at 29, the length of the first result. The next
    // press starts from there and selects the fix again.
    EXPECT_EQ(target->selection, (TextSpan{29, 0}));

    // Ten seconds, well within the 30 s window, so the press deepens the fix.
    wallClock += 10;
    runOnce();
    EXPECT_EQ(target->value, QStringLiteral("Well, the cat sat on the mat!"));
    EXPECT_EQ(lastPill(), P::passDone(2));
    wallClock += 10;
    runOnce();
    EXPECT_EQ(target->value, QStringLiteral("The cat sat on the mat."));
    EXPECT_EQ(lastPill(), P::passDone(3));
    EXPECT_EQ(hints, 1) << "the hint belongs to a first pass only";

    wallClock += 9;
    // Pass 3 is the last, so this press sends nothing, as the three calls below confirm.
    EXPECT_EQ(runOnce(), O::deepest());
    EXPECT_EQ(lastPill(), P::deepest());
    EXPECT_EQ(target->selection, (TextSpan{23, 0})) << "the deeper press selected the text; it must not stay so";

    EXPECT_EQ(reader.reads, 1) << "deeper passes reselect the fix instead of reading";
    ASSERT_EQ(client.calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(client.calls[i].options->pass, qint64(i + 1));
        // One identifier runs through all passes, which lets the service see them as one fix.
        EXPECT_EQ(client.calls[i].options->fixID, client.calls[0].options->fixID);
    }
    // A deeper pass works on the result of the pass before, not on the text first read.
    EXPECT_EQ(client.calls[1].text, QStringLiteral("Well, the cat sat on the mat."));
}

TEST_F(FixPipelineTest, ADeeperPassThatWritesNothingPutsTheCaretBack)
{
    struct Case {
        const char* name;
        FixClientResult answer;
    };
    const Case cases[] = {
        {"unchanged", FixClientResult(unchangedAnswer(QStringLiteral("the cat")))},
        {"failed", FixClientResult::failure(FixClientError::capacity())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = willReadBox(QStringLiteral("teh cat"));
        client.script.push_back(changedTo(QStringLiteral("the cat")));
        runOnce();
        // Within the window and with the caret behind the fix, so the second run selects the text
        // again for pass 2.
        wallClock += 1;
        client.script.push_back(c.answer);
        runOnce();
        EXPECT_EQ(client.calls.back().options->pass, 2);
        // Back at the end of "the cat". Had the text stayed selected, the next key typed would
        // replace it.
        EXPECT_EQ(target->selection, (TextSpan{7, 0}));
        // Takes the next case out of the window, so it begins with a first pass.
        wallClock += 100;
    }
}

TEST_F(FixPipelineTest, ReselectNeedsTheSameBoxTheFixedTextAndACaretOrTheSelectionOnIt)
{
    struct Case {
        const char* name;
        std::function<void(FakeTextTarget&, FakeInputEnvironment&)> change;
    };
    // Each row breaks one thing that selecting the last fix again depends on: the focus, the caret
    // right behind the fix, its text, or a box that lets its selection be set.
    const Case cases[] = {
        {"focus elsewhere", [](FakeTextTarget&, FakeInputEnvironment& e) { e.focusedKey = ElementKey::of(1); }},
        {"caret moved", [](FakeTextTarget& t, FakeInputEnvironment&) { t.selection = {2, 0}; }},
        {"text edited", [](FakeTextTarget& t, FakeInputEnvironment&) { t.value = QStringLiteral("thx cat"); }},
        {"selection refused", [](FakeTextTarget& t, FakeInputEnvironment&) { t.rangeWritesLand = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = willReadBox(QStringLiteral("teh cat"));
        client.script.push_back(changedTo(QStringLiteral("the cat")));
        runOnce();
        c.change(*target, env);
        const int reads = reader.reads;
        wallClock += 1;
        runOnce();
        // No second read is queued, so this run finds nothing selected; what counts is that the
        // reader was asked at all.
        EXPECT_EQ(reader.reads, reads + 1) << "read afresh";
        wallClock += 100;
    }
}

TEST_F(FixPipelineTest, WithoutATargetTheElementIsTheApplication)
{
    willReadText(QStringLiteral("teh cat"));
    runOnce(); // answered unchanged: the last fix stays for a deeper pass
    ASSERT_TRUE(pipeline->lastFix);
    // The number is the front application's process. The key is coarser than a box, so the text
    // must match too before a fix continues.
    EXPECT_EQ(pipeline->lastFix->element, ElementKey::of(QStringLiteral("app:4242")));
    // Exactly at the edge of the window, which still continues the fix.
    wallClock += 30;
    willReadText(QStringLiteral("teh cat"));
    runOnce();
    ASSERT_EQ(client.calls.size(), 2u);
    EXPECT_EQ(client.calls[1].options->pass, 2);
    EXPECT_EQ(client.calls[1].options->fixID, client.calls[0].options->fixID);

    // Just past the window after the second run, so the same text gets pass 1 and a new
    // identifier.
    wallClock += 30.001;
    willReadText(QStringLiteral("teh cat"));
    runOnce();
    EXPECT_EQ(client.calls[2].options->pass, 1);
    EXPECT_NE(client.calls[2].options->fixID, client.calls[0].options->fixID);
}

TEST_F(FixPipelineTest, LastFixRangeFollowsTheWrittenLengthAndAWholeBoxFixHasNone)
{
    auto target = willReadBox(QStringLiteral("teh cat"));
    client.script.push_back(changedTo(QStringLiteral("the cat \U0001F600")));
    runOnce();
    ASSERT_TRUE(pipeline->lastFix);
    // The text before the emoji takes 8 units and the emoji 2, which makes 10.
    EXPECT_EQ(pipeline->lastFix->range, (TextSpan{0, 10}));
    EXPECT_EQ(pipeline->lastFix->result, QStringLiteral("the cat \U0001F600"));

    pipeline->lastFix.reset(); // not a deeper pass of the box above
    auto paste = std::make_shared<FakePasteTarget>();
    willRead(SelectionSnapshot(QStringLiteral("xx teh dog"), nullptr, TextSpan{3, 7})).paste = paste;
    client.script.push_back(changedTo(QStringLiteral("xx the dogs")));
    runOnce();
    // The start comes from the read and the length from what was written: "xx the dogs" has 11
    // units, so the 7 of the read range are not carried over.
    EXPECT_EQ(pipeline->lastFix->range, (TextSpan{3, 11}));
    EXPECT_EQ(pipeline->lastFix->result, QStringLiteral("xx the dogs"));

    willRead(SelectionSnapshot(QStringLiteral("teh cow"), box(QStringLiteral("teh cow"), TextSpan{7, 0})))
        .caretWrite = [](const QString&) { return CaretWriteResult::confirmed({0, 7}); };
    client.script.push_back(changedTo(QStringLiteral("the cow")));
    runOnce();
    ASSERT_TRUE(pipeline->lastFix);
    // A whole box fix is marked as such and stores no range, since its place is the box itself,
    // whatever its length.
    EXPECT_TRUE(pipeline->lastFix->wholeBox);
    EXPECT_FALSE(pipeline->lastFix->range);
}

TEST_F(FixPipelineTest, TriggersDuringARunQueueExactlyOneDeeperPass)
{
    holdRequests(100);
    auto target = willReadBox(QStringLiteral("teh cat"));
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    client.script.push_back(changedTo(QStringLiteral("The cat.")));

    // The coroutine runs up to its first wait inside this call, so the request is already out and
    // isRunning() holds on the next line.
    auto first = pipeline->run();
    ASSERT_TRUE(pipeline->isRunning());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(awaitResult(pipeline->run()), O::busy());
    pipeline->queueDeeper();
    clock.advance(100);
    // The clock must not move before the second request is out, or its delay would be counted from
    // after the step and the run would hang.
    ASSERT_TRUE(spinUntil([&] { return client.calls.size() == 2; }));
    clock.advance(100);
    // The first call returns the outcome of the queued pass: from "the cat" to "The cat." both
    // words change, in 8 units.
    EXPECT_EQ(awaitResult(std::move(first)), O::replaced(2, ReplaceOutcome::confirmed({0, 8})));
    EXPECT_EQ(client.calls[1].options->pass, 2);
    EXPECT_EQ(target->value, QStringLiteral("The cat."));

    // A first run that leaves no last fix has nothing to deepen.
    willRead(box(QStringLiteral("teh dog")));
    client.answer = [](const FakeFixClient::Call&) { return FixClientResult::failure(FixClientError::http(502)); };
    pipeline->lastFix.reset();
    auto failing = pipeline->run();
    pipeline->queueDeeper();
    clock.advance(100);
    // The queued pass is dropped with the failure, and the caller gets the first run's error. The
    // count of 3 is the two requests from above plus this one.
    EXPECT_EQ(awaitResult(std::move(failing)), O::requestFailed("http 502"));
    EXPECT_EQ(client.calls.size(), 3u);
}

// ---- cancellation

TEST_F(FixPipelineTest, CancelWhileIdleDoesNothingAndIsCancellableOnlyWhileTheRequestIsOut)
{
    // Must leave no mark behind: the run started below still goes through to its normal end.
    pipeline->cancel();
    EXPECT_FALSE(pipeline->isCancellable());

    // Held for one look, so the run pauses for 10 ms before it reads, and the test can look at it
    // in that state.
    env.heldForLooks = 1;
    holdRequests(100);
    willReadText(QStringLiteral("teh cat"));
    auto task = pipeline->run();
    EXPECT_TRUE(pipeline->isRunning());
    EXPECT_FALSE(pipeline->isCancellable()) << "still waiting for the modifier keys";
    clock.advance(10);
    ASSERT_TRUE(spinUntil([&] { return pipeline->isCancellable(); }));
    clock.advance(100);
    EXPECT_EQ(awaitResult(std::move(task)), O::unchanged());
    EXPECT_FALSE(pipeline->isCancellable());
}

TEST_F(FixPipelineTest, CancelBeforeTheRequestEndsCancelledWithNothingWritten)
{
    env.heldForLooks = 1;
    auto target = willReadBox(QStringLiteral("teh cat"));
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    auto task = pipeline->run();
    pipeline->cancel(); // during the modifier wait
    // The cancel is noticed when the wait goes on, so the clock has to make its 10 ms step first.
    clock.advance(10);
    EXPECT_EQ(awaitResult(std::move(task)), O::cancelled());
    EXPECT_EQ(lastPill(), P::cancelled());
    EXPECT_EQ(target->value, QStringLiteral("teh cat"));
    EXPECT_FALSE(pipeline->lastFix);
}

TEST_F(FixPipelineTest, CancelDuringTheRequestEndsAtOnceWithAClientThatHonoursIt)
{
    // The clock is not moved in this test, so the run can end only because the client gives up its
    // wait when cancelled.
    holdRequests(8000);
    auto target = willReadBox(QStringLiteral("teh cat"));
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    auto task = pipeline->run();
    ASSERT_TRUE(pipeline->isCancellable());
    pipeline->cancel();
    EXPECT_EQ(awaitResult(std::move(task)), O::cancelled()) << "without the clock moving on";
    EXPECT_EQ(lastPill(), P::cancelled());
    EXPECT_EQ(target->value, QStringLiteral("teh cat"));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FixPipelineTest, ALateAnswerAfterCancelIsDiscarded)
{
    DeafClient deaf(clock, changedTo(QStringLiteral("the cat")));
    build(clock, &deaf);
    auto target = willReadBox(QStringLiteral("teh cat"));
    auto task = pipeline->run();
    pipeline->cancel();
    // This client does not listen to the cancel, so the run ends once its answer is there. The
    // answer then holds a real change, and the pipeline must drop it without a write, a copy or a
    // hook.
    clock.advance(5000);
    EXPECT_EQ(awaitResult(std::move(task)), O::cancelled());
    EXPECT_EQ(target->value, QStringLiteral("teh cat"));
    EXPECT_TRUE(target->writes.isEmpty());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(clipboard.copies.isEmpty());
}

TEST_F(FixPipelineTest, TheBoxIsToldOfTheWriteBeforeTheChecksThatComeFirst)
{
    // A box whose reads cost a round trip each has them made with the focus checks before the write.
    const auto target = box(QStringLiteral("teh cat"));
    // Stays at -1 if the box is not told at all, which is different from being told after no look.
    int secureLooksBefore = -1;
    // Notes how often secure input had been checked when the box was told. One look belongs to the
    // start of the run, so a 2 would mean that the notice came after the check before the write.
    target->onWillWrite = [&] { secureLooksBefore = env.secureLooks; };
    willRead(target);
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    EXPECT_EQ(runOnce(), O::replaced(1, ReplaceOutcome::confirmed({0, 7})));
    EXPECT_EQ(target->willWrites, 1);
    EXPECT_EQ(secureLooksBefore, 1) << "after the start's check, before the write's";

    // An answer without changes writes nothing.
    const auto clean = box(QStringLiteral("the cat"));
    willRead(clean);
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    EXPECT_EQ(runOnce(), O::unchanged());
    EXPECT_EQ(clean->willWrites, 0);
}

TEST_F(FixPipelineTest, ThePasteReadiesItselfWhileTheRequestIsOut)
{
    // Its wait on the manual clock keeps the request out, so the state of the paste can be looked
    // at before the answer.
    DeafClient deaf(clock, changedTo(QStringLiteral("the cat")));
    build(clock, &deaf);
    auto paste = std::make_shared<FakePasteTarget>();
    willRead(box(QStringLiteral("teh cat"))).paste = paste;
    auto task = pipeline->run();
    ASSERT_EQ(deaf.calls, 1);
    // Preparing is not pasting: the call list is still empty, and the text goes in after the
    // answer.
    EXPECT_EQ(paste->prepared, 1) << "before the answer";
    EXPECT_TRUE(paste->calls.empty());
    clock.advance(5000);
    EXPECT_EQ(awaitResult(std::move(task)), O::pasted(1, true));
    EXPECT_EQ(paste->calls.size(), 1u);
}

// ---- the pill

TEST_F(FixPipelineTest, ShowStatusOffHidesTheWorkingPillForTwoSecondsAndTheSuccessNotices)
{
    bool showStatus = false;
    pipeline->showStatus = [&showStatus] { return showStatus; };
    // Shorter than the 2000 ms after which a slow run shows the working pill even with the status
    // off.
    holdRequests(1500);

    willRead(box(QStringLiteral("teh cat")));
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    auto quickAnswer = pipeline->run();
    clock.advance(1500);
    EXPECT_EQ(awaitResult(std::move(quickAnswer)), O::replaced(1, ReplaceOutcome::confirmed({0, 7})));
    // Together 2500 ms since the start. If the timer were still running, the working pill would
    // come up after the fix was done.
    clock.advance(1000); // past the failsafe's time: it was called off
    settle();
    EXPECT_TRUE(pill.shown.empty());

    // Still running after 2000 ms: the working pill, then taken down by the hidden success notice.
    client.delayMs = 3000;
    willRead(box(QStringLiteral("teh dog")));
    client.script.push_back(changedTo(QStringLiteral("the dog")));
    auto slowAnswer = pipeline->run();
    clock.advance(2000);
    ASSERT_TRUE(spinUntil([&] { return !pill.shown.empty(); }));
    EXPECT_EQ(pill.shown, std::vector<P>{P::working()});
    clock.advance(1000);
    awaitResult(std::move(slowAnswer));
    // A hidden success notice still has to end the working pill, which would otherwise stay up.
    EXPECT_EQ(pill.shown, (std::vector<P>{P::working(), P::hidden()}));

    // Errors are shown all the same; so is the one-time tap-again hint.
    pill.shown.clear();
    client.delayMs = 0;
    env.focusedKey.reset(); // the last box is no longer in front: no deeper pass
    willReadText(QStringLiteral("x"));
    awaitResult(pipeline->run());
    EXPECT_EQ(pill.shown, std::vector<P>{P::tooShort()});

    // The two hooks share one flag, so the first fix marks the hint as shown and the second no
    // longer gets it.
    bool hintShown = false;
    pipeline->deeperHintShown = [&hintShown] { return hintShown; };
    pipeline->markDeeperHintShown = [&hintShown] { hintShown = true; };
    pill.shown.clear();
    willRead(box(QStringLiteral("teh cow")));
    client.script.push_back(changedTo(QStringLiteral("the cow")));
    awaitResult(pipeline->run());
    EXPECT_EQ(pill.shown, std::vector<P>{P::doneTapAgain(1)});
    pill.shown.clear();
    willRead(box(QStringLiteral("teh pig")));
    client.script.push_back(changedTo(QStringLiteral("the pig")));
    awaitResult(pipeline->run());
    clock.advance(10'000);
    settle();
    // With the status off and the hint used up, the success itself shows nothing, and waiting 10 s
    // adds no further pill.
    EXPECT_EQ(pill.shown, std::vector<P>{P::hidden()}) << "the hidden success notice only takes the hint down";
}

TEST_F(FixPipelineTest, AnEarlierNoticesTakeDownLeavesTheNextRunsWorkingPillAlone)
{
    willRead(box(QStringLiteral("teh cat")));
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    runOnce();
    EXPECT_EQ(lastPill(), P::done(1)); // would hide at 900 ms

    clock.advance(500);
    env.focusedKey.reset(); // another box: a fresh fix, not a deeper pass
    holdRequests(2000);
    willRead(box(QStringLiteral("teh dog")));
    client.script.push_back(changedTo(QStringLiteral("the dog")));
    auto slow = pipeline->run();
    ASSERT_TRUE(spinUntil([&] { return lastPill() == P::working(); }));
    // Now 1000 ms after the first notice, whose take-down was due at 900, and 500 ms into a
    // request of 2000.
    clock.advance(500); // past the first notice's take-down, the request still out
    settle();
    EXPECT_EQ(lastPill(), P::working()) << "a stale take-down must not hide the running fix";
    // Completes the 2000 ms of the request, so the answer arrives and the second notice replaces
    // the working pill.
    clock.advance(1500);
    EXPECT_EQ(awaitResult(std::move(slow)), O::replaced(1, ReplaceOutcome::confirmed({0, 7})));
    EXPECT_EQ(lastPill(), P::done(1));
}

TEST_F(FixPipelineTest, AnAutoHideLeavesALaterNoticeAlone)
{
    willRead(box(QStringLiteral("teh cat")));
    client.script.push_back(changedTo(QStringLiteral("the cat")));
    runOnce();
    EXPECT_EQ(lastPill(), P::done(1)); // hides after 900 ms

    clock.advance(500);
    env.focusedKey.reset();
    runOnce(); // nothing selected: hides 800 ms later, at 1300
    EXPECT_EQ(lastPill(), P::nothingSelected());
    // Reaches 900 ms, when the first notice would have hidden. The pill shows another notice by
    // now, so that hide has to do nothing.
    clock.advance(400);
    settle();
    EXPECT_EQ(lastPill(), P::nothingSelected()) << "the first notice's hide is stale";
    // Reaches 1300 ms, which is the 800 ms of the second notice counted from 500.
    clock.advance(400);
    ASSERT_TRUE(spinUntil([&] { return lastPill() == P::hidden(); }));
    // The single hidden entry at the end confirms that the stale hide did not reach the pill in
    // between.
    EXPECT_EQ(pill.shown, (std::vector<P>{P::working(), P::done(1), P::working(), P::nothingSelected(), P::hidden()}));

    // Without auto-dismiss nothing is taken down.
    pipeline->timing.autoDismiss = false;
    runOnce();
    clock.advance(10'000);
    settle();
    EXPECT_EQ(lastPill(), P::nothingSelected());
}

} // namespace
} // namespace mendra
