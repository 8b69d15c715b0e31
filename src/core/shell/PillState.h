#pragma once
#include "capture/CopyReason.h"

#include <QString>

#include <optional>

namespace mendra {

// What the pill shows: a fix in progress, how it ended, or why it was refused. Equal by case and payload.
class PillState {
public:
    enum class Kind {
        // with a payload
        done,          // changed(): a fix was written
        passDone,      // pass(): a deeper pass was written
        doneTapAgain,  // changed(): a first-pass fix, with the one-time hint of a deeper fix
        copiedBecause, // reason(): the fix went to the clipboard instead of being pasted
        error,         // message(): shown verbatim
        // without a payload
        hidden,
        working,
        fixedUnverified,
        fixedButSelected,
        deepest,
        checkedDeeper,
        tooShort,
        readBackFailed,
        copiedForPaste,
        noChanges,
        guarded,
        nothingSelected,
        timedOut,
        cancelled,
    };

    static PillState done(qint64 changed) { return PillState(Kind::done, changed); }
    static PillState passDone(qint64 pass) { return PillState(Kind::passDone, pass); }
    static PillState doneTapAgain(qint64 changed) { return PillState(Kind::doneTapAgain, changed); }
    static PillState copiedBecause(CopyReason reason);
    static PillState error(QString message);
    static PillState hidden() { return PillState(Kind::hidden); }
    static PillState working() { return PillState(Kind::working); }
    static PillState fixedUnverified() { return PillState(Kind::fixedUnverified); }
    static PillState fixedButSelected() { return PillState(Kind::fixedButSelected); }
    static PillState deepest() { return PillState(Kind::deepest); }
    static PillState checkedDeeper() { return PillState(Kind::checkedDeeper); }
    static PillState tooShort() { return PillState(Kind::tooShort); }
    static PillState readBackFailed() { return PillState(Kind::readBackFailed); }
    static PillState copiedForPaste() { return PillState(Kind::copiedForPaste); }
    static PillState noChanges() { return PillState(Kind::noChanges); }
    static PillState guarded() { return PillState(Kind::guarded); }
    static PillState nothingSelected() { return PillState(Kind::nothingSelected); }
    static PillState timedOut() { return PillState(Kind::timedOut); }
    static PillState cancelled() { return PillState(Kind::cancelled); }

    Kind kind() const { return kind_; }
    // The payloads; zero, the first reason or empty for the cases that do not carry them.
    qint64 changed() const { return count_; }
    qint64 pass() const { return count_; }
    CopyReason reason() const { return reason_; }
    const QString& message() const { return message_; }

    // The text the pill shows and reads out.
    QString title() const;
    // When the notice is to be taken down; nothing for hidden and working, which stay until replaced.
    std::optional<qint64> autoHideMs() const;
    bool isVisible() const { return kind_ != Kind::hidden; }
    // Only a fix still in progress can be cancelled.
    bool cancellable() const { return kind_ == Kind::working; }

    bool operator==(const PillState&) const = default;

private:
    explicit PillState(Kind kind, qint64 count = 0) : kind_(kind), count_(count) {}
    Kind kind_;
    qint64 count_ = 0;
    CopyReason reason_ = CopyReason::selectionChanged;
    QString message_;
};

} // namespace mendra
