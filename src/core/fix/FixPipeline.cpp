/*
 * Carries a press from the trigger to the final pill: read the text, ask the service, restore
 * edges and protected tokens, then write by the first route the snapshot offers. pressBody(),
 * answer() and write() pass one Run along, and their endings go through finish(), which settles
 * the caret and the pill. Meanwhile pending_ and pendingReplacement_ collect what the run would
 * leave behind. After the body, record() turns them and the outcome into lastFix, from which the
 * next press decides whether to go deeper. Only one body runs at a time; a press in between is
 * queued.
 */
#include "fix/FixPipeline.h"

#include "capture/CaretField.h"
#include "capture/CaretPolicy.h"
#include "capture/SelectionValueWrite.h"
#include "fix/EdgeWhitespace.h"
#include "fix/FixOptions.h"
#include "shell/PillPolicy.h"
#include "words/Characters.h"
#include "words/FixStats.h"
#include "words/LoneToken.h"
#include "words/PersonalDictionary.h"
#include "words/ProtectedTokens.h"
#include "words/TextDiff.h"

#include <QDateTime>

#include <algorithm>
#include <exception>

namespace mendra {

using FixEndings::Effect;
using FixEndings::Landing;
using FixEndings::Stop;

// What one press body knows about its text as it goes.
struct FixPipeline::Run {
    // The application in front at the start; answer() compares it with the one in front before
    // anything is written.
    AppIdentity app;
    // Filled by the reader or by reselectLastFix() before the request; answer() and write() rely
    // on it holding a value.
    std::optional<SelectionSnapshot> snapshot;
    QString text;              // exactly as read
    QString fix;               // the answer with the edges and protected tokens of the text put back
    // Set just before writing, so it is still 0 in runs that end without a change.
    qint64 changedWords = 0;
    qint64 wordsChecked = 0;
    bool appliedLess = false;  // the service applied a lower pass than asked
};

namespace {

QString describe(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// A selection the pipeline refuses to send: judged on the composed form, the length on the text as read.
std::optional<FixEnding> refusal(const QString& text, int maxCharacters)
{
    // The characters below are views, so the composed string needs a name that outlives them.
    const QString normalised = Characters::nfc(text);
    const QList<QStringView> characters = Characters::split(normalised);
    // all_of is true for an empty list, so empty text ends here as well.
    if (std::all_of(characters.begin(), characters.end(), [](QStringView c) { return Characters::isWhitespace(c); }))
        return FixEndings::ending(Stop::nothingSelected);
    // The limit counts the text as read; when that is already composed, its characters were just cut.
    const qsizetype length = normalised == text ? characters.size() : Characters::count(text);
    // The limit itself is allowed: with 5000, a text of 5000 characters passes and one of 5001 is
    // refused.
    if (length > maxCharacters)
        return FixEndings::tooLong(maxCharacters);
    // Only none, one or more matters, so counting ends at the second letter. "42" has none and
    // counts as nothing selected, "a1" has one and is too short, "ab" goes on.
    qsizetype letters = 0;
    for (QStringView c : characters)
        if (Characters::isLetter(c) && ++letters > 1)
            break;
    if (letters == 0)
        return FixEndings::ending(Stop::nothingSelected);
    if (letters == 1)
        return FixEndings::ending(Stop::tooShort);
    // A single token that is no plain word has nothing to correct, so it ends like an empty
    // selection.
    if (LoneToken::isSingle(normalised) && !LoneToken::isPlainWord(normalised))
        return FixEndings::ending(Stop::nothingSelected);
    return std::nullopt;
}

} // namespace

// The default clock gives seconds with a fraction, so 1500 ms reads as 1.5. record() stamps fixes
// with it and reselectLastFix() measures Escalation::window against it, so a clock put in its
// place must count in seconds too.
FixPipeline::FixPipeline(InputEnvironment& env, SelectionReader& reader, Clipboard& clipboard, FixClient& client,
                         PillPresenter& pill, Sleeper& sleeper, Timing timing, std::function<FixLanguage()> language)
    : timing(timing),
      language(std::move(language)),
      now([] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }),
      env_(env),
      reader_(reader),
      clipboard_(clipboard),
      client_(client),
      pill_(pill),
      sleeper_(sleeper)
{
}

// The pending timers call back into this object, so both tokens are cancelled: lifetime_ for the
// take-down of a notice, failsafe_ for the late working pill.
FixPipeline::~FixPipeline()
{
    lifetime_.cancel();
    if (failsafe_)
        failsafe_->cancel();
}

// ---- the run loop

QCoro::Task<PipelineOutcome> FixPipeline::run()
{
    // A press during a run asks for a deeper pass and returns at once. Its busy outcome is not
    // recorded, as that would wipe the state of the run still going. There is no gap before the
    // flag is up, because runPressBody() sets running_ before its first suspension.
    if (running_) {
        deeperQueued_ = true;
        co_return PipelineOutcome::busy();
    }
    deeperQueued_ = false;
    PipelineOutcome outcome = co_await runPressBody();
    // Must come before the loop, which looks at the lastFix set here.
    record(outcome);
    // The queue is a flag, so three presses during one body lead to one deeper pass. The caller
    // gets the outcome of the last body.
    while (deeperQueued_) {
        deeperQueued_ = false;
        // Without a last fix there is nothing to go deeper on, for instance after a stop that made
        // record() forget it.
        if (!lastFix)
            break;
        outcome = co_await runPressBody();
        record(outcome);
    }
    co_return outcome;
}

// Does nothing when idle; unlike run(), it starts no run.
void FixPipeline::queueDeeper()
{
    if (running_)
        deeperQueued_ = true;
}

void FixPipeline::cancel()
{
    if (!running_)
        return;
    // The flag is set before the token fires, because the request may fail at once and pressBody()
    // then reads the flag to tell a cancel from a real failure. Once answer() has passed its own
    // check, a cancel no longer stops the write.
    cancelRequested_ = true;
    requestCancel_.cancel();
}

QCoro::Task<PipelineOutcome> FixPipeline::runPressBody()
{
    running_ = true;
    cancelRequested_ = false;
    // A new token for each body: one cancelled in an earlier run would end this request too.
    requestCancel_ = CancelToken();
    reselected_.reset();
    client_.warm();
    Run run;
    PipelineOutcome outcome = co_await pressBody(run);
    running_ = false;
    requestInFlight_ = false;
    co_return outcome;
}

// ---- from the trigger to the request

QCoro::Task<PipelineOutcome> FixPipeline::pressBody(Run& run)
{
    // Counts the sleeps asked for, not the time passed. With a wait of 1000 ms and a poll of 50 ms
    // it gives up after 20 sleeps; keys already released cost no wait at all.
    int waited = 0;
    while (env_.hotkeyModifiersHeld()) {
        if (waited >= timing.modifierWaitMs)
            co_return finish(Stop::modifiersStuck);
        co_await sleeper_.sleep(timing.modifierPollMs);
        waited += timing.modifierPollMs;
    }
    if (env_.isSecureInputEnabled())
        co_return finish(Stop::secureBeforeReading);
    const std::optional<AppIdentity> app = env_.frontmostApp();
    if (!app)
        co_return finish(Stop::noFrontmostApp);
    run.app = *app;

    // Shown only now, so the stops above go straight to their notice without a working pill before
    // it.
    showWorking();

    // Tried before the reader, since an earlier fix may have left just a caret behind it and a
    // reader would then find nothing selected.
    run.snapshot = reselectLastFix();
    if (!run.snapshot) {
        std::optional<SelectionRead> read;
        try {
            read = co_await reader_.readSelection(run.app);
        } catch (const std::exception& e) {
            co_return finish(FixEndings::selectionFailed(describe(e)));
        }
        // A refusal has its own message for each error; any other failure gets the general one and
        // keeps its description in the outcome.
        if (!read->ok()) {
            const SelectionReadFailure& failure = read->error();
            if (const auto error = failure.readError())
                co_return finish(FixEndings::readRefusal(*error, timing.maxCharacters));
            co_return finish(FixEndings::selectionFailed(failure.description()));
        }
        // A successful read may still hold no selection, or one of whitespace only.
        if (!read->value() || Characters::trimmed(read->value()->text).isEmpty())
            co_return finish(Stop::nothingSelected);
        run.snapshot = read->value();
    }
    const SelectionSnapshot& snapshot = *run.snapshot;
    run.text = snapshot.text;

    if (const auto refused = refusal(run.text, timing.maxCharacters))
        co_return finish(*refused);

    // Without a target the whole application stands in for the box, so pid 412 gives "app:412" and
    // its boxes without a target share that key.
    const ElementKey element = snapshot.target ? snapshot.target->elementKey()
                                               : ElementKey::of(QStringLiteral("app:%1").arg(run.app.pid));
    // Takes the last fix, the box, the text and the time, and returns the pass to ask for with its
    // fix id, or that no deeper pass is left.
    const EscalationDecision decision = Escalation::decide(lastFix, element, run.text, now(), startPass(),
                                                           deepestPass, [] { return FixID::new_(); });
    if (decision.isDeepest())
        co_return finish(Stop::deepest);
    currentPass_ = decision.passNumber();
    // What lastFix becomes if the run gets that far. The result is the text as read and the time
    // is 0 for now; record() fills in the final values. Runs that stop above this line leave
    // pending_ empty.
    pending_ = LastFix{
        .fixID = decision.fixID(),
        .pass = currentPass_,
        .element = element,
        .result = run.text,
        .range = snapshot.range,
        .target = snapshot.target,
        .wholeBox = snapshot.isWholeBox(),
        .pasteFallback = snapshot.pasteFallback,
        .at = 0,
    };

    // The last look before the text leaves the machine. A snapshot without a gate goes straight
    // on.
    if (snapshot.sendGate)
        if (const auto stop = FixEndings::sendGate(snapshot.sendGate()))
            co_return finish(*stop);

    requestInFlight_ = true;
    const FixLanguage lang = language();
    const QStringList keep = PersonalDictionary::select(keepWords(), run.text, PersonalDictionary::perRequest);
    const FixOptions options{.pass = currentPass_, .fixID = decision.fixID(), .endMarks = false};
    std::optional<FixClientResult> answered;
    try {
        // A QCoro task starts when it is created, so the request is already under way before the
        // await below. Awaiting it right here would delay prepare() until the answer had come.
        QCoro::Task<FixClientResult> request = client_.fix(run.text, lang, keep, options, requestCancel_);
        // The request is on its way: the paste readies itself meanwhile.
        if (snapshot.paste)
            snapshot.paste->prepare();
        answered = co_await std::move(request);
    } catch (const std::exception& e) {
        requestInFlight_ = false;
        // A cancelled request also surfaces as an exception; the flag keeps it from being shown as
        // a service that can't be reached.
        co_return finish(cancelRequested_ ? FixEndings::ending(Stop::cancelled)
                                          : FixEndings::requestUnreachable(describe(e)));
    }
    if (!answered->ok()) {
        requestInFlight_ = false;
        // The same choice for a request that ends with an error value instead of an exception.
        co_return finish(cancelRequested_ ? FixEndings::ending(Stop::cancelled)
                                          : FixEndings::requestFailed(answered->error()));
    }
    co_return co_await answer(run, answered->value());
}

// ---- the answer

QCoro::Task<PipelineOutcome> FixPipeline::answer(Run& run, FixResult result)
{
    requestInFlight_ = false;
    // The cancel may have come when the answer was already on its way; nothing may be written
    // then.
    if (cancelRequested_)
        co_return finish(Stop::cancelled);

    labelPass_ = currentPass_;
    // A reported pass outside 1 to 3 is ignored and the pass asked for stands.
    if (result.passApplied && *result.passApplied >= 1 && *result.passApplied <= 3) {
        const qint64 applied = *result.passApplied;
        labelPass_ = applied;
        // Remembers how deep the service goes. Asked for 3 and given 2, the label becomes 2,
        // deepestPass becomes 2 and the run counts as applied less, so later decisions no longer
        // reach for 3.
        if (applied < currentPass_ || applied == Escalation::deepest)
            deepestPass = applied;
        run.appliedLess = applied < currentPass_;
    }
    run.wordsChecked = FixStats::wordCount(run.text);

    const SelectionSnapshot& snapshot = *run.snapshot;
    const QString edged = EdgeWhitespace::keep(run.text, result.fixed);
    // Only the two paste objects name literals of their own to protect; the other routes pass an
    // empty list.
    const QStringList literals = snapshot.paste    ? snapshot.paste->protectedLiterals()
                                 : snapshot.boxPaste ? snapshot.boxPaste->protectedLiterals()
                                                     : QStringList();
    const ProtectedTokens::KeepResult kept = ProtectedTokens::guard(run.text, edged, literals);
    run.fix = kept.text;

    // Comes before the comparison, so that an answer asking for another try is neither counted as
    // checked nor shown as free of mistakes.
    if (result.isTryAgain())
        co_return finish(Stop::notFixedTryAgain);
    // Compares the text after protection, so a fix whose changes were all put back ends here
    // although the service reported a change.
    if (!result.changed || Characters::equal(run.fix, run.text)) {
        // The words were checked even if none changed, so they count, with 0 corrections.
        if (!isPractice)
            recordStats(run.wordsChecked, 0);
        // A fix that protection undid completely was declined, not found clean.
        if (result.guarded || kept.guarded())
            co_return finish(Stop::guarded);
        if (run.appliedLess)
            co_return finish(Stop::appliedLess);
        co_return finish(labelPass_ >= 2 ? Stop::checkedDeeper : Stop::noChanges);
    }

    // Both asked before either is judged: the desktop reads the application in front while the focused box's
    // application answers, and the box has what its write reads asked with that.
    if (snapshot.target)
        snapshot.target->willWrite();
    const bool secure = env_.isSecureInputEnabled();
    const std::optional<AppIdentity> front = env_.frontmostApp();
    // An application switch is reported ahead of a secure field, because the field may belong to
    // the other application.
    if (!front || *front != run.app)
        co_return finish(Stop::appSwitchedNothingChanged);
    if (secure)
        co_return finish(Stop::secureBeforeWriting);
    // The same application in front is not enough: the focus may have moved to another of its
    // boxes.
    if (snapshot.target && !isFocusedNow(*snapshot.target))
        co_return finish(Stop::movedField);
    run.changedWords = TextDiff::changedWordCount(run.text, run.fix);
    // Set only when a write is about to be tried; without it, record() takes the text as read for
    // the result.
    pendingReplacement_ = run.fix;
    co_return co_await write(run);
}

// ---- the write routes, in order

QCoro::Task<PipelineOutcome> FixPipeline::write(Run& run)
{
    // The order sets the priority: the first route the snapshot offers is taken, and its failure
    // does not lead to the next one in this list. The clipboard is what remains when none is
    // offered.
    const SelectionSnapshot& s = *run.snapshot;
    if (s.paste)
        co_return finishPaste(run, co_await s.paste->replace(run.text, run.fix));
    if (s.boxPaste) {
        const BoxWriteResult result = co_await s.boxPaste->replace(run.text, run.fix);
        co_return finishRoute(run, FixEndings::boxPaste(result), true, std::nullopt);
    }
    if (s.caretWrite) {
        // A write in place must be able to report its box, so without a target the fix is copied.
        if (!s.target)
            co_return copyInstead(run, std::nullopt);
        const CaretWriteResult result = s.caretWrite(run.fix);
        co_return finishRoute(run, FixEndings::caretWrite(result.kind()), false, Written{s.target, result.span()});
    }
    // Both are needed, as accessibilityWrite() dereferences them unchecked.
    if (s.target && s.range)
        co_return co_await accessibilityWrite(run);
    co_return copyInstead(run, std::nullopt);
}

QCoro::Task<PipelineOutcome> FixPipeline::accessibilityWrite(Run& run)
{
    const SelectionSnapshot& s = *run.snapshot;
    TextTarget& target = *s.target;
    const TextSpan range = *s.range;
    // Whichever way plain text goes in, over formatting or an embedded object it flattens them: the fix is
    // copied instead.
    const auto field = std::dynamic_pointer_cast<CaretField>(s.target);
    if (run.text.contains(CaretPolicy::objectReplacement) || (field && CaretPolicy::flattens(*field, range) == true))
        co_return copyInstead(run, CopyReason::formattingUnmappable);
    // The box won't take a new selected text, so the ways through its value and then the paste
    // fallback are tried.
    if (!target.isSelectedTextSettable())
        co_return co_await selectionValueWrite(run);
    // Only over exactly the selection that was read. Its text compares canonically: a reader may have handed it
    // over in another normal form than the box's own.
    const auto selectionIsTheText = [&target, &run] {
        const std::optional<QString> selected = target.selectedText();
        return selected && Characters::equal(*selected, run.text);
    };
    // Range and text must both match: the same range may hold other text by now, and the same text
    // may be selected elsewhere.
    if (target.selectedRange() != range || !selectionIsTheText())
        co_return copyInstead(run, std::nullopt);
    const std::optional<QString> before = target.currentValue();
    if (!target.setSelectedText(run.fix))
        co_return copyInstead(run, std::nullopt);
    // The span starts where the selection did and has the length of the fix in UTF-16 units: range
    // {10, 5} with a fix of 7 units gives {10, 7}.
    const TextSpan span{range.location, run.fix.size()};
    const std::optional<QString> readBack = target.string(span);
    // Copies only when everything says that nothing happened: the fix isn't there, the known old
    // value is unchanged and the old text is still selected. In any other case the write may have
    // gone in, and it ends as unverified.
    if (readBack != run.fix && before && target.currentValue() == before && selectionIsTheText())
        co_return copyInstead(run, std::nullopt); // the box said yes and wrote nothing
    co_return finishRoute(run, FixEndings::accessibilityWrite(readBack == run.fix), false, Written{s.target, span});
}

QCoro::Task<PipelineOutcome> FixPipeline::selectionValueWrite(Run& run)
{
    const SelectionSnapshot& s = *run.snapshot;
    // Only a CaretField can be written through its value; other targets go on to the paste
    // fallback.
    if (const auto field = std::dynamic_pointer_cast<CaretField>(s.target)) {
        const SelectionValueWriteResult result = SelectionValueWrite::write(*field, *s.range, run.text, run.fix);
        const FixEndings::RouteRow row = FixEndings::selectionValueWrite(result.kind());
        // Any other landing is final. Going on after a write that may have gone in could insert
        // the fix twice.
        if (row.landing != Landing::nextRoute)
            co_return finishRoute(run, row, false, Written{s.target, result.span()});
    }
    co_return co_await pasteFallback(run);
}

QCoro::Task<PipelineOutcome> FixPipeline::pasteFallback(Run& run)
{
    const SelectionSnapshot& s = *run.snapshot;
    // The last route, so without a fallback the fix goes to the clipboard.
    if (!s.pasteFallback)
        co_return copyInstead(run, std::nullopt);
    co_return finishPaste(run, co_await s.pasteFallback->replace(run.text, run.fix));
}

// A paste can't say where its text landed, so no position is passed on.
PipelineOutcome FixPipeline::finishPaste(Run& run, const PasteWriteResult& result)
{
    return finishRoute(run, FixEndings::paste(result.kind()), true, std::nullopt);
}

PipelineOutcome FixPipeline::finishRoute(Run& run, const FixEndings::RouteRow& row, bool byPaste,
                                         const std::optional<Written>& written)
{
    switch (row.landing) {
    case Landing::stop:
        return finish(row.stop);
    case Landing::copy:
    // selectionValueWrite() acts on this landing itself; for a caller with no route left, it means
    // copying.
    case Landing::nextRoute:
        return copyInstead(run, std::nullopt);
    case Landing::copyBecause:
        return copyInstead(run, row.reason);
    default:
        break;
    }
    // Only a confirmed in-place write says where the fix now is.
    const bool seen = row.landing == Landing::landed || row.landing == Landing::landedSelected;
    const std::optional<Written> at = seen && !byPaste ? written : std::nullopt;
    // A practice run leaves statistics, learner and notices untouched. Otherwise the order is
    // count, then the confirmed-write notice, then delivery.
    if (!isPractice) {
        switch (row.effect) {
        case Effect::delivered:
            count(run);
            if (at && onConfirmedWrite)
                onConfirmedWrite(at->target, run.text, run.fix, at->span);
            delivered(run, at, true);
            break;
        case Effect::told:
            count(run);
            delivered(run, std::nullopt, false);
            break;
        case Effect::counted:
            count(run);
            break;
        case Effect::none:
            break;
        }
    }
    // Outside the practice check, so a practised fix is announced as well.
    if (row.effect == Effect::delivered)
        onFixed();
    // The empty span is harmless, since written() reads the span only for a confirmed write in
    // place.
    return finish(FixEndings::written(row.landing, byPaste, run.changedWords, at ? at->span : TextSpan{}));
}

PipelineOutcome FixPipeline::copyInstead(Run& run, std::optional<CopyReason> reason)
{
    // Another writer has just put something on the clipboard: the fix must not take its place.
    if (reason == CopyReason::clipboardChanged)
        return finish(FixEndings::copied(run.changedWords, reason));
    // If the copy fails, the run ends before the count below: a fix the user never received is not
    // counted.
    switch (clipboard_.copyPlain(run.fix)) {
    case Clipboard::Copy::copied:
        break;
    case Clipboard::Copy::failed:
        return finish(Stop::copyFailed);
    case Clipboard::Copy::notSavable:
        return finish(Stop::clipboardNotSavableNotCopied);
    }
    if (!isPractice)
        count(run);
    return finish(FixEndings::copied(run.changedWords, reason));
}

// ---- hooks

void FixPipeline::count(const Run& run)
{
    // Comes before the early return, so the words are counted even when no single edits can be
    // listed.
    recordStats(run.wordsChecked, run.changedWords);
    const QList<WordEdit> edits = WordChanges::edits(run.text, run.fix);
    if (edits.isEmpty())
        return;
    QList<WordChange> changes;
    changes.reserve(edits.size());
    for (const WordEdit& edit : edits)
        changes.append(edit.change);
    recordCorrections(changes);
}

void FixPipeline::delivered(const Run& run, const std::optional<Written>& written, bool learnable)
{
    QStringList learned;
    if (learner) {
        // One timestamp for both learner calls, so they agree on when the fix happened.
        const QDateTime at = QDateTime::currentDateTime();
        // Asked before delivered() is reported; what it returns goes on to onDelivered. For text
        // that is not learnable the list stays empty.
        if (learnable)
            learned = learner->willFix(run.text, run.app.bundleID, at);
        learner->delivered(run.text, run.fix, run.app.bundleID, learnable, at);
    }
    if (onDelivered)
        onDelivered(run.text, run.fix, run.app.bundleID, written, learnable, learned);
}

// ---- the frame of every run

void FixPipeline::showWorking()
{
    // With the status shown, the working pill appears at once. Otherwise a timer brings it up only
    // if the run is still going after workingFailsafeMs, so a quick run shows none.
    workingShown_ = false;
    if (showStatus()) {
        // The working pill outdates any take-down still pending from the last notice.
        ++dismissToken_;
        pill_.show(PillState::working());
        workingShown_ = true;
        pillUp_ = true;
        return;
    }
    // Kept in failsafe_ so that finish() and the destructor can stop the timer.
    CancelToken failsafe;
    failsafe_ = failsafe;
    runAfter(
        sleeper_, int(PillPolicy::workingFailsafeMs), this,
        [this] {
            if (!running_)
                return;
            ++dismissToken_;
            workingShown_ = true;
            pillUp_ = true;
            pill_.show(PillState::working());
        },
        failsafe);
}

// Selects the last fix again for a deeper pass and returns a snapshot of it, or nothing as soon as
// one condition fails; the reader then takes over. Whole boxes and fixes without a known range are
// left to the reader.
std::optional<SelectionSnapshot> FixPipeline::reselectLastFix()
{
    if (!lastFix || lastFix->wholeBox || !lastFix->target || !lastFix->range)
        return std::nullopt;
    TextTarget& target = *lastFix->target;
    const TextSpan range = *lastFix->range;
    if (!isFocusedNow(target) || now() - lastFix->at > Escalation::window)
        return std::nullopt;
    const std::optional<TextSpan> selected = target.selectedRange();
    // Accepts the fix still selected or a caret right behind it. For range {10, 7} that is {10, 7}
    // or {17, 0}; anything else means the user has moved on.
    if (!selected || (*selected != range && *selected != TextSpan{range.location + range.length, 0}))
        return std::nullopt;
    // The text may have been edited since, and the range would then cover something else.
    if (target.string(range) != lastFix->result)
        return std::nullopt;
    // The range is read back, because a box may accept the call and still select something else.
    if (!target.setSelectedRange(range) || target.selectedRange() != range)
        return std::nullopt;
    // Lets putCaretBack() undo this selection wherever the run ends.
    reselected_ = Written{lastFix->target, range};
    SelectionSnapshot snapshot(lastFix->result, lastFix->target, range);
    // Carried over so that the deeper pass can still paste if the box can't be written in place.
    snapshot.pasteFallback = lastFix->pasteFallback;
    return snapshot;
}

bool FixPipeline::isFocusedNow(const TextTarget& target)
{
    // No known focus counts as not focused, so a write is refused on doubt.
    const std::optional<ElementKey> focused = env_.focusedElementKey();
    return focused && *focused == target.elementKey();
}

PipelineOutcome FixPipeline::finish(const FixEnding& ending)
{
    // The box is settled first, before the pill reports the end.
    putCaretBack();
    PillState state = passState(ending.pill);
    // Stops the late working pill, which would otherwise come up over the final notice.
    if (failsafe_) {
        failsafe_->cancel();
        failsafe_.reset();
    }
    state = PillPolicy::present(state, showStatus());
    // A hidden state is passed on only if something may be on screen to take down.
    if (state.isVisible() || workingShown_ || pillUp_)
        pill_.show(state);
    workingShown_ = false;
    pillUp_ = state.isVisible();
    // Each notice gets its own number. If this one is 5 and the next run's working pill raises it
    // to 6, the timer of 5 finds a mismatch and leaves the newer pill alone.
    const qint64 token = ++dismissToken_;
    const std::optional<qint64> hideAfter = state.autoHideMs();
    if (state.isVisible() && timing.autoDismiss && hideAfter) {
        runAfter(
            sleeper_, int(*hideAfter), this,
            [this, token] {
                if (dismissToken_ != token)
                    return;
                pillUp_ = false;
                pill_.show(PillState::hidden());
            },
            lifetime_);
    }
    return ending.outcome;
}

void FixPipeline::putCaretBack()
{
    // A deeper pass selected the fixed text again; wherever the run ended, a selection it left behind would be
    // replaced by the user's next keystroke.
    if (!reselected_)
        return;
    // Cleared before use, so the caret is moved once at most.
    const Written reselected = *std::exchange(reselected_, std::nullopt);
    // Acts only while exactly that range is still selected: {10, 7} becomes a caret at {17, 0}. A
    // selection changed by the write or the user stays as it is.
    if (reselected.target->selectedRange() == reselected.span)
        reselected.target->setSelectedRange({reselected.span.location + reselected.span.length, 0});
}

PillState FixPipeline::passState(const PillState& state)
{
    if (state.kind() != PillState::Kind::done)
        return state;
    // labelPass_ is 0 until an answer comes; the pass asked for is used until then.
    const qint64 pass = labelPass_ > 0 ? labelPass_ : currentPass_;
    if (pass > 1)
        return PillState::passDone(pass);
    // The hint to tap again appears for one finished first pass and is then marked as shown. Later
    // first passes get the plain done pill, deeper ones the pill with their pass.
    if (pass == 1 && !deeperHintShown()) {
        markDeeperHintShown();
        return PillState::doneTapAgain(state.changed());
    }
    return state;
}

void FixPipeline::record(const PipelineOutcome& outcome)
{
    using Kind = PipelineOutcome::Kind;
    // Needs pending_ to hold a value, which both callers check first.
    const auto landed = [&](std::optional<TextSpan> range) {
        LastFix fix = *pending_;
        fix.result = pendingReplacement_.value_or(fix.result);
        fix.range = range;
        fix.at = now();
        lastFix = std::move(fix);
    };
    switch (outcome.kind()) {
    // These three leave lastFix as it was, so the next press is judged against the same earlier
    // fix.
    case Kind::requestFailed:
    case Kind::deepest:
    case Kind::notFixedTryAgain:
        break;
    case Kind::replaced:
        // Without a confirmed write it is unknown what the box holds, so the last fix is
        // forgotten. A whole-box fix keeps no range, as it is not selected again.
        if (pending_ && outcome.replace().kind() == ReplaceOutcome::Kind::confirmed)
            landed(pending_->wholeBox ? std::nullopt : std::optional(outcome.replace().range()));
        else
            lastFix.reset();
        break;
    case Kind::pasted:
        if (pending_ && outcome.verified()) {
            // The pasted text starts where the old one did and has its own length: {10, 5}
            // replaced by 7 units gives {10, 7}.
            const qint64 length = pendingReplacement_.value_or(pending_->result).size();
            landed(pending_->range ? std::optional(TextSpan{pending_->range->location, length}) : std::nullopt);
        } else {
            lastFix.reset();
        }
        break;
    case Kind::unchanged:
    case Kind::guarded:
        // The text stood as it was, so it is remembered as read and with a new time; another press
        // on it can go deeper.
        if (pending_) {
            lastFix = *pending_;
            lastFix->at = now();
        } else {
            lastFix.reset();
        }
        break;
    default:
        // Switches, cancels, copies and other stops end the chain, and the next press starts
        // afresh.
        lastFix.reset();
        break;
    }
    // Cleared after each recorded body, so that a run that stops early can't pick up the text of
    // this one. passState() also relies on the passes being back at 0.
    pending_.reset();
    pendingReplacement_.reset();
    currentPass_ = 0;
    labelPass_ = 0;
}

} // namespace mendra
