/*
 * Gives each kind of pill its words and its time on screen. The factories here set the one field
 * their kind needs, and title() reads a field only for the kinds that use it: the count for the
 * two done kinds, the reason for a copy, the message for an error. autoHideMs() looks at the kind
 * alone, so a long error message stays no longer than a short one.
 */
#include "shell/PillState.h"

namespace mendra {

PillState PillState::copiedBecause(CopyReason reason)
{
    PillState s(Kind::copiedBecause);
    s.reason_ = reason;
    return s;
}

PillState PillState::error(QString message)
{
    PillState s(Kind::error);
    s.message_ = std::move(message);
    return s;
}

QString PillState::title() const
{
    switch (kind_) {
    case Kind::done:
        // A count of 0 gives plain "Fixed" instead of "0 fixes"; 1 gives "1 fix" and 4 gives "4
        // fixes".
        if (count_ == 0)
            return QStringLiteral("Fixed");
        return QString::number(count_) + (count_ == 1 ? QStringLiteral(" fix") : QStringLiteral(" fixes"));
    case Kind::passDone:
        // Here the count picks the words and is not shown: 2 gives "Grammar fixed", 3 and above
        // "Rewritten for clarity".
        return count_ < 3 ? QStringLiteral("Grammar fixed") : QStringLiteral("Rewritten for clarity");
    case Kind::doneTapAgain:
        return QStringLiteral("Fixed. Tap again for a deeper fix");
    case Kind::copiedBecause:
        switch (reason_) {
        case CopyReason::selectionChanged:
            return QStringLiteral("Text changed. Fix copied, paste with Ctrl+V");
        case CopyReason::formattingUnmappable:
            return QStringLiteral("Couldn't keep the formatting. Fix copied, paste with Ctrl+V");
        case CopyReason::clipboardChanged:
            // Unlike the other two reasons, this one does not say the fix was copied, so it gives
            // no paste hint.
            return QStringLiteral("Your clipboard changed. Fix not pasted");
        }
        // Without this return a reason outside the enum would fall through to the error case and
        // answer message_.
        return {};
    case Kind::error:
        return message_;
    case Kind::hidden:
        return {};
    case Kind::working:
        return QStringLiteral("Fixing\u2026");
    case Kind::fixedUnverified:
        return QStringLiteral("Check the text. The fix may not have landed");
    case Kind::fixedButSelected:
        return QStringLiteral("Fixed. Click in the box before you type");
    case Kind::deepest:
        return QStringLiteral("Already checked. Nothing more to fix");
    case Kind::checkedDeeper:
        return QStringLiteral("Checked deeper. Nothing more to fix");
    case Kind::tooShort:
        return QStringLiteral("Type at least two letters");
    case Kind::readBackFailed:
        return QStringLiteral("Couldn't check the box. Look at your text");
    case Kind::copiedForPaste:
        return QStringLiteral("Copied. Press Ctrl+V to paste");
    case Kind::noChanges:
        return QStringLiteral("No changes");
    case Kind::guarded:
        return QStringLiteral("Couldn't fix this safely. Your text is unchanged");
    case Kind::nothingSelected:
        return QStringLiteral("Select text first");
    case Kind::timedOut:
        return QStringLiteral("Timed out. Nothing changed");
    case Kind::cancelled:
        return QStringLiteral("Cancelled. Nothing changed");
    }
    return {};
}

std::optional<qint64> PillState::autoHideMs() const
{
    switch (kind_) {
    case Kind::hidden:
    case Kind::working:
        // No time of its own: the length of a running fix is not known beforehand, and hidden has
        // nothing to take down.
        return std::nullopt;
    case Kind::done:
    case Kind::passDone:
        return 900;
    case Kind::doneTapAgain:
    case Kind::error:
    case Kind::deepest:
    case Kind::checkedDeeper:
    case Kind::guarded:
        return 2500;
    case Kind::copiedBecause:
        return 4000;
    case Kind::fixedUnverified:
    case Kind::tooShort:
    case Kind::timedOut:
        return 2000;
    case Kind::fixedButSelected:
    case Kind::readBackFailed:
    case Kind::copiedForPaste:
        // The longest time goes to titles that send the user to the text box or ask for a paste.
        return 6000;
    case Kind::noChanges:
    case Kind::nothingSelected:
        return 800;
    case Kind::cancelled:
        return 700;
    }
    // A value outside the enum gets no hide time, just as title() gives it no words.
    return std::nullopt;
}

} // namespace mendra
