/*
 * Builds the outcomes that carry a payload and renders any outcome as text. Each factory fills
 * only the fields its case uses and leaves the others at their defaults, which keeps the defaulted
 * equality meaningful. toString() takes the case name from a table indexed by the enum value and
 * adds the payload where there is one.
 */
#include "fix/PipelineOutcome.h"

#include <array>

namespace mendra {

PipelineOutcome PipelineOutcome::withMessage(Kind kind, QString message)
{
    PipelineOutcome o(kind);
    o.message_ = std::move(message);
    return o;
}

PipelineOutcome PipelineOutcome::replaced(qint64 changedWords, ReplaceOutcome outcome)
{
    PipelineOutcome o(Kind::replaced, changedWords);
    o.replace_ = outcome;
    return o;
}

PipelineOutcome PipelineOutcome::pasted(qint64 changedWords, bool verified)
{
    PipelineOutcome o(Kind::pasted, changedWords);
    o.verified_ = verified;
    return o;
}

PipelineOutcome PipelineOutcome::copiedBecause(qint64 changedWords, CopyReason reason)
{
    PipelineOutcome o(Kind::copiedBecause, changedWords);
    o.reason_ = reason;
    return o;
}

QString caseName(PipelineOutcome::Kind kind)
{
    // Indexed by the enum's value, so the names must stand in the order of Kind: busy is 7 and
    // reads the eighth entry.
    static const std::array<const char*, 26> names = {
        "selectionFailed", "requestFailed",   "copiedInstead",  "replaced",
        "pasted",          "copiedBecause",   "replaceFailed",  "busy",
        "deepest",         "notFixedTryAgain", "modifiersStuck", "secureInput",
        "noFrontmostApp",  "emptySelection",  "tooShort",       "fieldUnreadable",
        "tooLong",         "selectionUnverifiable", "formattedField", "selectionChanged",
        "cancelled",       "unchanged",       "guarded",        "appSwitched",
        "clipboardChanged", "clipboardRestoreFailed",
    };
    // The last case is 25, so 25 + 1 must match the 26 names. This checks the count; the order has
    // to be kept by hand.
    static_assert(int(PipelineOutcome::Kind::clipboardRestoreFailed) + 1 == names.size());
    return QString::fromLatin1(names[size_t(kind)]);
}

QString PipelineOutcome::toString() const
{
    const QString name = caseName(kind_);
    const QString words = QStringLiteral("changedWords: %1").arg(changedWords_);
    switch (kind_) {
    case Kind::selectionFailed:
    case Kind::requestFailed:
    case Kind::replaceFailed:
        // Both arguments go into one arg() call, so a "%1" inside the message is left as it is and
        // not replaced.
        return QStringLiteral("%1(\"%2\")").arg(name, message_);
    case Kind::copiedInstead:
        return QStringLiteral("%1(%2)").arg(name, words);
    case Kind::replaced:
        return QStringLiteral("%1(%2, %3)").arg(name, words, replace_.toString());
    case Kind::pasted:
        return QStringLiteral("%1(%2, verified: %3)")
            .arg(name, words, verified_ ? QStringLiteral("true") : QStringLiteral("false"));
    case Kind::copiedBecause:
        return QStringLiteral("%1(%2, reason: %3)").arg(name, words, caseName(reason_));
    default:
        return name;
    }
}

} // namespace mendra
