#pragma once
#include "capture/BoxWriteResult.h"
#include "capture/CaretWriteResult.h"
#include "capture/CopyReason.h"
#include "capture/PasteWriteResult.h"
#include "capture/SelectionValueWriteResult.h"
#include "capture/SendGate.h"
#include "fix/FixClient.h"
#include "fix/PipelineOutcome.h"
#include "fix/SelectionReadError.h"
#include "shell/PillState.h"

#include <optional>

namespace mendra {

// How a fix run ends: the outcome it returns and the pill state it asks for (before the show policy).
struct FixEnding {
    PipelineOutcome outcome;
    PillState pill;

    bool operator==(const FixEnding&) const = default;
};

// The outcome-to-pill table of the fix run, and what the run does with each answer of a reader, a send gate and
// a write route. Everything here is data; the pipeline only looks rows up.
namespace FixEndings {

// Every ending that carries no changed-word count.
enum class Stop {
    modifiersStuck,
    secureBeforeReading,
    noFrontmostApp,
    nothingSelected,
    tooShort,
    selectionUnverifiable,
    fieldUnreadable,
    selectionChangedNothingSent,
    formattedField,
    boxTooLong,
    clipboardChanged,
    clipboardRestoreFailed,
    clipboardNotSaveable,
    movedField,
    stillSelected,
    appSwitchedNothingSent,
    textChangedBeforeSend,
    deepest,
    cancelled,
    timedOut,
    notFixedTryAgain,
    noChanges,
    checkedDeeper,
    appliedLess,
    guarded,
    appSwitchedNothingChanged,
    secureBeforeWriting,
    textChangedWhileFixing,
    boxUnreadableAfterRead,
    selectionChangedWhileFixing,
    notWritten,
    copyFailed,
    clipboardNotSavableNotCopied,
    pasteNotTaken,
};

FixEnding ending(Stop stop);

// "Select up to <limit> characters".
FixEnding tooLong(int limit);
// A read that failed with an error of its own (not a refusal).
FixEnding selectionFailed(const QString& description);
// A request that failed with a service error, timeout included.
FixEnding requestFailed(const FixClientError& error);
// A request that failed with something that is not a service error.
FixEnding requestUnreachable(const QString& description);

// A reader's refusal; a selection too long to send names `limit` as tooLong() does.
FixEnding readRefusal(SelectionReadError error, int limit);
// A send gate's verdict; nothing when the request may go.
std::optional<Stop> sendGate(SendGate verdict);

// What a write route's result leads to.
enum class Landing {
    landed,          // written and seen: pasted(verified) or replaced(confirmed), done(n)
    landedSelected,  // written and seen, text still selected: replaced(confirmed), fixedButSelected
    unverified,      // written, not seen: pasted(unverified) or replaced(unconfirmed), fixedUnverified
    readBackFailed,  // written, box unreadable afterwards: replaced(unconfirmed), readBackFailed
    copy,            // copy the fix to the clipboard instead, no reason
    copyBecause,     // copy the fix to the clipboard instead, with the row's reason
    stop,            // end with the row's stop
    nextRoute,       // nothing written: try the next route
};

// Which hooks a result calls before the pill (none of them in a practice run, except onFixed).
enum class Effect {
    none,
    delivered, // count, confirmed-write notice when written in place, delivered (learnable), then onFixed
    told,      // count, delivered (not learnable)
    counted,   // count
};

struct RouteRow {
    Effect effect = Effect::none;
    Landing landing = Landing::stop;
    Stop stop = Stop::notWritten;                   // for Landing::stop
    CopyReason reason = CopyReason::selectionChanged; // for Landing::copyBecause
};

RouteRow paste(PasteWriteResult::Kind result);
RouteRow boxPaste(BoxWriteResult result);
RouteRow caretWrite(CaretWriteResult::Kind result);
RouteRow selectionValueWrite(SelectionValueWriteResult::Kind result);
// An Accessibility write that was made: read back as the fix, or not.
RouteRow accessibilityWrite(bool readBack);

// The ending of a landing that wrote something (landed ... readBackFailed). A paste route ends pasted(n, ...),
// an in-place write replaced(n, ...) with `span` when it was confirmed.
FixEnding written(Landing landing, bool byPaste, qint64 changedWords, TextSpan span);

// The fix went to the clipboard: copiedBecause(n, reason) with a reason, else copiedInstead(n).
FixEnding copied(qint64 changedWords, std::optional<CopyReason> reason);

} // namespace FixEndings
} // namespace mendra
