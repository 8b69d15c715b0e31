#pragma once
#include "capture/CopyReason.h"
#include "fix/ReplaceOutcome.h"

#include <QString>

namespace mendra {

// How one fix run ended. Equal when the case and its payload are equal.
class PipelineOutcome {
public:
    enum class Kind {
        // with a payload
        selectionFailed, // message: the description of a read error that is not a refusal
        requestFailed,   // message: the request failure's short description
        copiedInstead,   // changedWords: the fix could not be written and went to the clipboard
        replaced,        // changedWords, replace: written in place
        pasted,          // changedWords, verified: written by a clipboard paste
        copiedBecause,   // changedWords, reason: the paste declined and the fix went to the clipboard
        replaceFailed,   // message: a short fixed reason, e.g. "text changed" or "still selected"
        // without a payload
        busy,
        deepest,
        notFixedTryAgain,
        modifiersStuck,
        secureInput,
        noFrontmostApp,
        emptySelection,
        tooShort,
        fieldUnreadable,
        tooLong,
        selectionUnverifiable,
        formattedField,
        selectionChanged,
        cancelled,
        unchanged,
        guarded,
        appSwitched,
        clipboardChanged,
        clipboardRestoreFailed,
    };

    static PipelineOutcome selectionFailed(QString description)
    {
        return withMessage(Kind::selectionFailed, std::move(description));
    }
    static PipelineOutcome requestFailed(QString description)
    {
        return withMessage(Kind::requestFailed, std::move(description));
    }
    static PipelineOutcome copiedInstead(qint64 changedWords)
    {
        return PipelineOutcome(Kind::copiedInstead, changedWords);
    }
    static PipelineOutcome replaced(qint64 changedWords, ReplaceOutcome outcome);
    static PipelineOutcome pasted(qint64 changedWords, bool verified);
    static PipelineOutcome copiedBecause(qint64 changedWords, CopyReason reason);
    static PipelineOutcome replaceFailed(QString reason)
    {
        return withMessage(Kind::replaceFailed, std::move(reason));
    }
    static PipelineOutcome busy() { return PipelineOutcome(Kind::busy); }
    static PipelineOutcome deepest() { return PipelineOutcome(Kind::deepest); }
    static PipelineOutcome notFixedTryAgain() { return PipelineOutcome(Kind::notFixedTryAgain); }
    static PipelineOutcome modifiersStuck() { return PipelineOutcome(Kind::modifiersStuck); }
    static PipelineOutcome secureInput() { return PipelineOutcome(Kind::secureInput); }
    static PipelineOutcome noFrontmostApp() { return PipelineOutcome(Kind::noFrontmostApp); }
    static PipelineOutcome emptySelection() { return PipelineOutcome(Kind::emptySelection); }
    static PipelineOutcome tooShort() { return PipelineOutcome(Kind::tooShort); }
    static PipelineOutcome fieldUnreadable() { return PipelineOutcome(Kind::fieldUnreadable); }
    static PipelineOutcome tooLong() { return PipelineOutcome(Kind::tooLong); }
    static PipelineOutcome selectionUnverifiable() { return PipelineOutcome(Kind::selectionUnverifiable); }
    static PipelineOutcome formattedField() { return PipelineOutcome(Kind::formattedField); }
    static PipelineOutcome selectionChanged() { return PipelineOutcome(Kind::selectionChanged); }
    static PipelineOutcome cancelled() { return PipelineOutcome(Kind::cancelled); }
    static PipelineOutcome unchanged() { return PipelineOutcome(Kind::unchanged); }
    static PipelineOutcome guarded() { return PipelineOutcome(Kind::guarded); }
    static PipelineOutcome appSwitched() { return PipelineOutcome(Kind::appSwitched); }
    static PipelineOutcome clipboardChanged() { return PipelineOutcome(Kind::clipboardChanged); }
    static PipelineOutcome clipboardRestoreFailed() { return PipelineOutcome(Kind::clipboardRestoreFailed); }

    Kind kind() const { return kind_; }
    // The payloads; each is empty, zero or false for the cases that do not carry it.
    const QString& message() const { return message_; }
    qint64 changedWords() const { return changedWords_; }
    const ReplaceOutcome& replace() const { return replace_; }
    bool verified() const { return verified_; }
    CopyReason reason() const { return reason_; }

    // The case's name, then its payload in parentheses: "pasted(changedWords: 2, verified: true)".
    QString toString() const;

    bool operator==(const PipelineOutcome&) const = default;

private:
    explicit PipelineOutcome(Kind kind, qint64 changedWords = 0) : kind_(kind), changedWords_(changedWords) {}
    static PipelineOutcome withMessage(Kind kind, QString message);
    Kind kind_;
    QString message_;
    qint64 changedWords_ = 0;
    ReplaceOutcome replace_ = ReplaceOutcome::unconfirmed();
    bool verified_ = false;
    CopyReason reason_ = CopyReason::selectionChanged;
};

QString caseName(PipelineOutcome::Kind kind);

} // namespace mendra
