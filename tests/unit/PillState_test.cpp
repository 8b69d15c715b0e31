/*
 * Checks the pill's wording, timing and visibility for each of its states. One shared table,
 * rows(), feeds three of the tests: the first reads title and hiding time, the second compares
 * visibility and cancelling with the kind, and the last runs each state through PillPolicy.
 * Equality has a test of its own, on which the policy test relies when it compares whole states.
 */
#include "shell/PillPolicy.h"
#include "shell/PillState.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace mendra {
// GoogleTest finds this overload by argument-dependent lookup, so it has to live in the namespace
// of PillState. Without it, a failed comparison would not show the kind and title.
void PrintTo(const PillState& state, std::ostream* os)
{
    *os << "PillState(" << int(state.kind()) << ", \"" << state.title().toStdString() << "\")";
}
} // namespace mendra

using namespace mendra;

namespace {

struct Row {
    const char* name;
    PillState state;
    QString title;
    // An empty value means that the state does not hide by itself, as with working and hidden.
    std::optional<qint64> autoHideMs;
    bool shownWithStatusOff;
};

// Built on the first call and then shared, so the returned reference stays valid for every test.
const std::vector<Row>& rows()
{
    // The count shapes the wording in done only: 0 gives "Fixed", 1 the singular, 2 the plural. In
    // passDone the number is the pass, with 3 and 4 sharing a title, and doneTapAgain ignores its
    // number.
    static const std::vector<Row> table = {
        {"done 0", PillState::done(0), "Fixed", 900, false},
        {"done 1", PillState::done(1), "1 fix", 900, false},
        {"done 2", PillState::done(2), "2 fixes", 900, false},
        {"done 1234", PillState::done(1234), "1234 fixes", 900, false},
        {"passDone 2", PillState::passDone(2), "Grammar fixed", 900, false},
        {"passDone 3", PillState::passDone(3), "Rewritten for clarity", 900, false},
        {"passDone 4", PillState::passDone(4), "Rewritten for clarity", 900, false},
        {"doneTapAgain 0", PillState::doneTapAgain(0), "Fixed. Tap again for a deeper fix", 2500, true},
        {"doneTapAgain 5", PillState::doneTapAgain(5), "Fixed. Tap again for a deeper fix", 2500, true},
        {"copied selectionChanged", PillState::copiedBecause(CopyReason::selectionChanged),
         "Text changed. Fix copied, paste with Ctrl+V", 4000, true},
        {"copied formattingUnmappable", PillState::copiedBecause(CopyReason::formattingUnmappable),
         "Couldn't keep the formatting. Fix copied, paste with Ctrl+V", 4000, true},
        {"copied clipboardChanged", PillState::copiedBecause(CopyReason::clipboardChanged),
         "Your clipboard changed. Fix not pasted", 4000, true},
        {"error", PillState::error("Couldn't reach Corvane"), "Couldn't reach Corvane", 2500, true},
        {"empty error", PillState::error(""), "", 2500, true},
        {"hidden", PillState::hidden(), "", std::nullopt, false},
        {"working", PillState::working(), QString::fromUtf8("Fixing\xE2\x80\xA6"), std::nullopt, false},
        {"fixedUnverified", PillState::fixedUnverified(), "Check the text. The fix may not have landed", 2000, true},
        {"fixedButSelected", PillState::fixedButSelected(), "Fixed. Click in the box before you type", 6000, true},
        {"deepest", PillState::deepest(), "Already checked. Nothing more to fix", 2500, true},
        {"checkedDeeper", PillState::checkedDeeper(), "Checked deeper. Nothing more to fix", 2500, true},
        {"tooShort", PillState::tooShort(), "Type at least two letters", 2000, true},
        {"readBackFailed", PillState::readBackFailed(), "Couldn't check the box. Look at your text", 6000, true},
        {"copiedForPaste", PillState::copiedForPaste(), "Copied. Press Ctrl+V to paste", 6000, true},
        {"noChanges", PillState::noChanges(), "No changes", 800, false},
        {"guarded", PillState::guarded(), "Couldn't fix this safely. Your text is unchanged", 2500, true},
        {"nothingSelected", PillState::nothingSelected(), "Select text first", 800, true},
        {"timedOut", PillState::timedOut(), "Timed out. Nothing changed", 2000, true},
        {"cancelled", PillState::cancelled(), "Cancelled. Nothing changed", 700, false},
    };
    return table;
}

} // namespace

TEST(PillState, TitleAndAutoHideOfEveryState)
{
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.state.title(), row.title);
        EXPECT_EQ(row.state.autoHideMs(), row.autoHideMs);
    }
}

TEST(PillState, OnlyHiddenIsInvisibleAndOnlyWorkingCancellable)
{
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        // An error with an empty message has the same title as hidden but must still be visible,
        // so visibility cannot be derived from the title.
        EXPECT_EQ(row.state.isVisible(), row.state.kind() != PillState::Kind::hidden);
        EXPECT_EQ(row.state.cancellable(), row.state.kind() == PillState::Kind::working);
    }
}

TEST(PillState, EqualByCaseAndPayload)
{
    EXPECT_EQ(PillState::error("a"), PillState::error("a"));
    EXPECT_NE(PillState::error("a"), PillState::error("b"));
    // Both have an empty title, so only the kind tells them apart.
    EXPECT_NE(PillState::error(""), PillState::hidden());
    EXPECT_EQ(PillState::copiedBecause(CopyReason::clipboardChanged),
              PillState::copiedBecause(CopyReason::clipboardChanged));
    EXPECT_NE(PillState::copiedBecause(CopyReason::clipboardChanged),
              PillState::copiedBecause(CopyReason::selectionChanged));
    EXPECT_NE(PillState::done(3), PillState::done(4));
    // The same number under another case is a different state.
    EXPECT_NE(PillState::done(3), PillState::doneTapAgain(3));
    EXPECT_NE(PillState::done(3), PillState::passDone(3));
}

TEST(PillPolicy, ShowStatusOffHidesProgressAndSuccessOnly)
{
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PillPolicy::present(row.state, true), row.state);
        // With status off, done, passDone, working, noChanges and cancelled turn into hidden, and
        // hidden stays as it is. States that tell the user something to act on, such as copied or
        // error, pass through unchanged.
        const PillState expectedOff = row.shownWithStatusOff ? row.state : PillState::hidden();
        EXPECT_EQ(PillPolicy::present(row.state, false), expectedOff);
    }
}
