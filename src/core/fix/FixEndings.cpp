/*
 * Turns what happened in a fix run into what the run returns and what the pill shows. Refusals of
 * a reader and verdicts of a send gate are first mapped to a Stop, and ending() maps that Stop to
 * its outcome and pill. Results of a write route become a RouteRow instead, which names the hooks
 * to call and the landing to act on. Landings that wrote something, and copies to the clipboard,
 * get their pair from written() and copied(), because those endings carry a changed-word count
 * that a fixed table can't hold. The tables are constant, so calls share no changing state.
 */
#include "fix/FixEndings.h"

#include "capture/BoxMessages.h"
#include "shell/Brand.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace mendra::FixEndings {

namespace {

using O = PipelineOutcome;
using P = PillState;

// Linear search in which the first matching row wins. The result refers into the table itself, so
// a table passed here must outlive the use of the result; the ones in this namespace have static
// lifetime.
template <typename Key, typename Value, size_t N>
const Value& lookup(const std::pair<Key, Value> (&table)[N], Key key)
{
    const auto row = std::find_if(std::begin(table), std::end(table), [key](const auto& r) { return r.first == key; });
    // Precondition: the key has a row. A new enum value needs its row in the same change, and this
    // assert catches a forgotten one in builds that keep asserts.
    Q_ASSERT(row != std::end(table));
    return row->second;
}

P error(const char* text)
{
    return P::error(QString::fromUtf8(text));
}

// The outcome-to-pill table: built on first use, as its texts are QStrings.
const auto& stops()
{
    // Several stops share an outcome kind and differ only in the pill: secureBeforeReading and
    // secureBeforeWriting both return secureInput. The outcome matters beyond the message, because
    // FixPipeline::record() decides by its kind whether the last fix is kept. So timedOut counts
    // as requestFailed there, and appliedLess counts as unchanged although its pill is the one of
    // deepest.
    static const std::pair<Stop, FixEnding> table[] = {
        {Stop::modifiersStuck, {O::modifiersStuck(), error("Release the shortcut keys")}},
        {Stop::secureBeforeReading, {O::secureInput(), error("Can't read secure fields")}},
        {Stop::noFrontmostApp, {O::noFrontmostApp(), error("No app in front")}},
        {Stop::nothingSelected, {O::emptySelection(), P::nothingSelected()}},
        {Stop::tooShort, {O::tooShort(), P::tooShort()}},
        {Stop::selectionUnverifiable,
         {O::selectionUnverifiable(), error("Couldn't check the selection. Nothing changed")}},
        {Stop::fieldUnreadable, {O::fieldUnreadable(), error("Couldn't read this box. Select the text instead")}},
        {Stop::selectionChangedNothingSent, {O::selectionChanged(), error("Selection changed. Nothing sent")}},
        {Stop::formattedField, {O::formattedField(), error("This box has formatting. Select the text instead")}},
        {Stop::boxTooLong, {O::tooLong(), error("This box is too long. Select the part to fix")}},
        {Stop::clipboardChanged, {O::clipboardChanged(), error("Your clipboard changed. Nothing changed")}},
        {Stop::clipboardRestoreFailed, {O::clipboardRestoreFailed(), error("Couldn't restore your clipboard")}},
        {Stop::clipboardNotSaveable, {O::clipboardChanged(), P::error(BoxMessages::clipboardNotSaveable())}},
        {Stop::movedField, {O::appSwitched(), P::error(BoxMessages::movedField())}},
        {Stop::stillSelected, {O::replaceFailed(QStringLiteral("still selected")), P::error(BoxMessages::stillSelected())}},
        {Stop::appSwitchedNothingSent, {O::appSwitched(), error("You switched apps. Nothing sent")}},
        {Stop::textChangedBeforeSend,
         {O::replaceFailed(QStringLiteral("text changed before send")), error("Text changed. Try again")}},
        {Stop::deepest, {O::deepest(), P::deepest()}},
        {Stop::cancelled, {O::cancelled(), P::cancelled()}},
        {Stop::timedOut, {O::requestFailed(QStringLiteral("timeout")), P::timedOut()}},
        {Stop::notFixedTryAgain, {O::notFixedTryAgain(), error("Not fixed this time. Tap again")}},
        {Stop::noChanges, {O::unchanged(), P::noChanges()}},
        {Stop::checkedDeeper, {O::unchanged(), P::checkedDeeper()}},
        {Stop::appliedLess, {O::unchanged(), P::deepest()}},
        {Stop::guarded, {O::guarded(), P::guarded()}},
        {Stop::appSwitchedNothingChanged, {O::appSwitched(), error("You switched apps. Nothing changed")}},
        {Stop::secureBeforeWriting, {O::secureInput(), error("Can't write while a secure field is active")}},
        {Stop::textChangedWhileFixing,
         {O::replaceFailed(QStringLiteral("text changed")), error("Text changed while fixing. Nothing changed")}},
        {Stop::boxUnreadableAfterRead,
         {O::replaceFailed(QStringLiteral("field unreadable")), error("Couldn't read this box. Nothing changed")}},
        {Stop::selectionChangedWhileFixing,
         {O::selectionChanged(), error("Selection changed while fixing. Nothing changed")}},
        {Stop::notWritten,
         {O::replaceFailed(QStringLiteral("not written")), error("Couldn't write here. Nothing changed")}},
        {Stop::copyFailed, {O::replaceFailed(QStringLiteral("copy")), error("Couldn't copy the fix")}},
        // Nothing goes over a clipboard that could not be kept.
        {Stop::clipboardNotSavableNotCopied,
         {O::replaceFailed(QStringLiteral("clipboard not savable")),
          error("Your clipboard couldn't be saved. Fix not copied")}},
        // The fix waits on the clipboard for the box's program, which has not asked for it yet.
        {Stop::pasteNotTaken,
         {O::replaceFailed(QStringLiteral("paste not taken")),
          error("The app hasn't pasted yet. The fix is on your clipboard")}},
    };
    return table;
}

using E = SelectionReadError;
// selectionTooLong has no row, as its message needs the limit; readRefusal() takes that error out
// before it looks here. sensitiveField ends like secure input found before the read.
const std::pair<SelectionReadError, Stop> readFailures[] = {
    {E::cannotVerifySelection, Stop::selectionUnverifiable},
    {E::cannotReadField, Stop::fieldUnreadable},
    {E::selectionChanged, Stop::selectionChangedNothingSent},
    {E::formattedField, Stop::formattedField},
    {E::sensitiveField, Stop::secureBeforeReading},
    {E::fieldTooLong, Stop::boxTooLong},
    {E::clipboardChanged, Stop::clipboardChanged},
    {E::clipboardRestoreFailed, Stop::clipboardRestoreFailed},
    {E::clipboardNotSaveable, Stop::clipboardNotSaveable},
    {E::focusMoved, Stop::movedField},
    {E::stillSelected, Stop::stillSelected},
};

// The passing verdict has a row too, with an empty stop, so that lookup() finds it. A gate that
// cannot check ends the run just as a failed check does: nothing is sent on doubt.
const std::pair<SendGate, std::optional<Stop>> gateVerdicts[] = {
    {SendGate::pass, std::nullopt},
    {SendGate::moved, Stop::appSwitchedNothingSent},
    {SendGate::cannotCheck, Stop::fieldUnreadable},
    {SendGate::selectionChanged, Stop::selectionChangedNothingSent},
    {SendGate::textChanged, Stop::textChangedBeforeSend},
    {SendGate::sensitive, Stop::secureBeforeReading},
};

// No hooks run for such a row, so the run adds nothing to the statistics and teaches the learner
// nothing.
RouteRow stopWith(Stop stop)
{
    return {Effect::none, Landing::stop, stop};
}
// Stop::notWritten is only a filler here: the members are initialised by position and stop comes
// before reason. It is not read for this landing.
RouteRow copyBecause(CopyReason reason)
{
    return {Effect::none, Landing::copyBecause, Stop::notWritten, reason};
}
// The tables below copy these three rows, so they must stay declared above them. Stop and reason
// keep their defaults, which nobody reads for these landings.
const RouteRow landed{Effect::delivered, Landing::landed};
const RouteRow landedSelected{Effect::delivered, Landing::landedSelected};
const RouteRow copy{Effect::none, Landing::copy};

using PK = PasteWriteResult::Kind;
// A selection paste that could not go in mostly falls back to copying the fix. notTaken stops
// instead, since the fix already waits on the clipboard, and clipboardNotRestored stops so that
// the user hears about the clipboard. An unverified paste is still told to the learner, but as not
// learnable.
const std::pair<PasteWriteResult::Kind, RouteRow> pasteRows[] = {
    {PK::verified, landed},
    {PK::unverified, {Effect::told, Landing::unverified}},
    {PK::selectionChanged, copyBecause(CopyReason::selectionChanged)},
    {PK::formattingUnmappable, copyBecause(CopyReason::formattingUnmappable)},
    {PK::clipboardChanged, copyBecause(CopyReason::clipboardChanged)},
    {PK::clipboardNotRestored, stopWith(Stop::clipboardRestoreFailed)},
    {PK::notWritten, copy},
    {PK::notTaken, stopWith(Stop::pasteNotTaken)},
};

using BK = BoxWriteResult;
// Unlike a selection paste, a whole-box paste that fails stops without copying. The same
// formattingUnmappable that leads to a copy in pasteRows ends here with the message that asks the
// user to select the text.
const std::pair<BoxWriteResult, RouteRow> boxRows[] = {
    {BK::verified, landed},
    {BK::unverified, {Effect::told, Landing::unverified}},
    {BK::moved, stopWith(Stop::movedField)},
    {BK::changedMeanwhile, stopWith(Stop::textChangedWhileFixing)},
    {BK::selectionChanged, stopWith(Stop::selectionChangedWhileFixing)},
    {BK::unreadable, stopWith(Stop::boxUnreadableAfterRead)},
    {BK::formattingUnmappable, stopWith(Stop::formattedField)},
    {BK::clipboardChanged, stopWith(Stop::clipboardChanged)},
    {BK::clipboardNotRestored, stopWith(Stop::clipboardRestoreFailed)},
    {BK::notWritten, stopWith(Stop::notWritten)},
    {BK::stillSelected, stopWith(Stop::stillSelected)},
    {BK::notTaken, stopWith(Stop::pasteNotTaken)},
};

using CK = CaretWriteResult::Kind;
// A write that could not be confirmed is counted but not reported as delivered, so the learner
// sees only text that was read back. The refusals stop the run and leave the clipboard alone.
const std::pair<CaretWriteResult::Kind, RouteRow> caretRows[] = {
    {CK::confirmed, landed},
    {CK::confirmedButSelected, landedSelected},
    {CK::unconfirmed, {Effect::counted, Landing::unverified}},
    {CK::readBackFailed, {Effect::counted, Landing::readBackFailed}},
    {CK::changedMeanwhile, stopWith(Stop::textChangedWhileFixing)},
    {CK::unreadable, stopWith(Stop::boxUnreadableAfterRead)},
    {CK::selectionChanged, stopWith(Stop::selectionChangedWhileFixing)},
    {CK::formatted, stopWith(Stop::formattedField)},
    {CK::tooLarge, stopWith(Stop::boxTooLong)},
    {CK::notWritten, stopWith(Stop::notWritten)},
};

using SK = SelectionValueWriteResult::Kind;
// notPossible and notWritten hand over to the next route, which is allowed only because the box
// still holds its old text. A result of changed goes to the clipboard instead, with no further
// attempt on the box.
const std::pair<SelectionValueWriteResult::Kind, RouteRow> selectionValueRows[] = {
    {SK::confirmed, landed},
    {SK::confirmedButSelected, landedSelected},
    {SK::changed, copy},
    {SK::unconfirmed, {Effect::counted, Landing::unverified}},
    {SK::readBackFailed, {Effect::counted, Landing::readBackFailed}},
    {SK::notPossible, {Effect::none, Landing::nextRoute}},
    {SK::notWritten, {Effect::none, Landing::nextRoute}},
};

} // namespace

FixEnding ending(Stop stop)
{
    return lookup(stops(), stop);
}

// Built on demand because the text contains the limit: 5000 gives "Select up to 5000 characters".
// The outcome is the same as that of Stop::boxTooLong.
FixEnding tooLong(int limit)
{
    return {O::tooLong(), P::error(QStringLiteral("Select up to %1 characters").arg(limit))};
}

// The description goes into the outcome only; the pill shows a fixed sentence.
FixEnding selectionFailed(const QString& description)
{
    return {O::selectionFailed(description), error("Couldn't read the selection")};
}

FixEnding requestFailed(const FixClientError& error)
{
    // A timeout has its own pill, yet its outcome is still requestFailed, so the run loop treats
    // it like other failed requests.
    if (error.kind() == FixClientError::Kind::timeout)
        return ending(Stop::timedOut);
    // The parameter hides the helper error() of this namespace, so the pill is built through
    // P::error directly.
    return {O::requestFailed(error.shortDescription()), P::error(error.userMessage())};
}

FixEnding requestUnreachable(const QString& description)
{
    return {O::requestFailed(description), P::error(QStringLiteral("Couldn't reach ") + Brand::name)};
}

FixEnding readRefusal(SelectionReadError error, int limit)
{
    // Must come before the lookup, because readFailures has no row for this error.
    if (error == SelectionReadError::selectionTooLong)
        return tooLong(limit);
    return ending(lookup(readFailures, error));
}

std::optional<Stop> sendGate(SendGate verdict)
{
    return lookup(gateVerdicts, verdict);
}

RouteRow paste(PasteWriteResult::Kind result)
{
    return lookup(pasteRows, result);
}

RouteRow boxPaste(BoxWriteResult result)
{
    return lookup(boxRows, result);
}

RouteRow caretWrite(CaretWriteResult::Kind result)
{
    return lookup(caretRows, result);
}

RouteRow selectionValueWrite(SelectionValueWriteResult::Kind result)
{
    return lookup(selectionValueRows, result);
}

// Read back, the write counts as landed and is reported to the learner. Not read back, it is
// counted and shown as unverified.
RouteRow accessibilityWrite(bool readBack)
{
    return readBack ? landed : RouteRow{Effect::counted, Landing::unverified};
}

// The changed-word count goes into the outcome; the pill gets the reason if there is one,
// otherwise the general hint to paste.
FixEnding copied(qint64 changedWords, std::optional<CopyReason> reason)
{
    if (reason)
        return {O::copiedBecause(changedWords, *reason), P::copiedBecause(*reason)};
    return {O::copiedInstead(changedWords), P::copiedForPaste()};
}

FixEnding written(Landing landing, bool byPaste, qint64 changedWords, TextSpan span)
{
    // Both landings mean that the fix was found in the box; they differ only in whether it is
    // still selected.
    const bool seen = landing == Landing::landed || landing == Landing::landedSelected;
    // A paste reports just whether it was seen and drops the span. An in-place write carries the
    // span when seen: landedSelected with 3 words and span {10, 7} gives replaced(3,
    // confirmed({10, 7})), while readBackFailed gives replaced(3, unconfirmed).
    const PipelineOutcome outcome = byPaste ? O::pasted(changedWords, seen)
        : seen                              ? O::replaced(changedWords, ReplaceOutcome::confirmed(span))
                                            : O::replaced(changedWords, ReplaceOutcome::unconfirmed());
    switch (landing) {
    case Landing::landed:
        return {outcome, P::done(changedWords)};
    case Landing::landedSelected:
        return {outcome, P::fixedButSelected()};
    case Landing::readBackFailed:
        return {outcome, P::readBackFailed()};
    // Meant for Landing::unverified. Landings that wrote nothing would end here too and claim a
    // fix, so callers must deal with those first, as finishRoute() does.
    default:
        return {outcome, P::fixedUnverified()};
    }
}

} // namespace mendra::FixEndings
