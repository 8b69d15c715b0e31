/*
 * Checks how pipeline outcomes compare and how they print. Equality must cover the case and its
 * whole payload, including a nested ReplaceOutcome, and toString must name both.
 */
#include "fix/PipelineOutcome.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(PipelineOutcome, EqualOnlyWithTheSameCaseAndPayload)
{
    EXPECT_EQ(PipelineOutcome::pasted(2, true), PipelineOutcome::pasted(2, true));
    EXPECT_NE(PipelineOutcome::pasted(2, true), PipelineOutcome::pasted(2, false));
    EXPECT_NE(PipelineOutcome::pasted(2, true), PipelineOutcome::pasted(3, true));
    // The nested range takes part in the comparison: {4, 3} and {4, 4} differ although the outer
    // count is 1 in both.
    EXPECT_EQ(PipelineOutcome::replaced(1, ReplaceOutcome::confirmed({4, 3})),
              PipelineOutcome::replaced(1, ReplaceOutcome::confirmed({4, 3})));
    EXPECT_NE(PipelineOutcome::replaced(1, ReplaceOutcome::confirmed({4, 3})),
              PipelineOutcome::replaced(1, ReplaceOutcome::confirmed({4, 4})));
    // A confirmed range of zeros is still confirmed and must not be taken for the unconfirmed
    // case.
    EXPECT_NE(PipelineOutcome::replaced(1, ReplaceOutcome::confirmed({0, 0})),
              PipelineOutcome::replaced(1, ReplaceOutcome::unconfirmed()));
    EXPECT_NE(PipelineOutcome::copiedBecause(1, CopyReason::clipboardChanged),
              PipelineOutcome::copiedBecause(1, CopyReason::selectionChanged));
    EXPECT_NE(PipelineOutcome::copiedInstead(0), PipelineOutcome::pasted(0, false));
    EXPECT_NE(PipelineOutcome::replaceFailed("copy"), PipelineOutcome::replaceFailed("text changed"));
    // The same text under two cases: the payload alone does not make outcomes equal.
    EXPECT_NE(PipelineOutcome::requestFailed("timeout"), PipelineOutcome::selectionFailed("timeout"));
    EXPECT_EQ(PipelineOutcome::cancelled(), PipelineOutcome::cancelled());
    EXPECT_NE(PipelineOutcome::unchanged(), PipelineOutcome::guarded());
}

TEST(PipelineOutcome, TextualFormNamesTheCaseAndItsPayload)
{
    struct Case {
        PipelineOutcome outcome;
        QString text;
    };
    // The text "bus %1 gone" must come out untouched. Building the result with chained
    // QString::arg calls could take the %1 inside the payload for a placeholder and fill it with a
    // later argument.
    const Case cases[] = {
        {PipelineOutcome::busy(), "busy"},
        {PipelineOutcome::clipboardRestoreFailed(), "clipboardRestoreFailed"},
        {PipelineOutcome::requestFailed("timeout"), "requestFailed(\"timeout\")"},
        {PipelineOutcome::selectionFailed("bus %1 gone"), "selectionFailed(\"bus %1 gone\")"},
        {PipelineOutcome::replaceFailed("still selected"), "replaceFailed(\"still selected\")"},
        {PipelineOutcome::copiedInstead(3), "copiedInstead(changedWords: 3)"},
        {PipelineOutcome::replaced(2, ReplaceOutcome::confirmed({5, 9})),
         "replaced(changedWords: 2, confirmed(location: 5, length: 9))"},
        {PipelineOutcome::replaced(0, ReplaceOutcome::unconfirmed()), "replaced(changedWords: 0, unconfirmed)"},
        {PipelineOutcome::pasted(4, false), "pasted(changedWords: 4, verified: false)"},
        {PipelineOutcome::copiedBecause(1, CopyReason::formattingUnmappable),
         "copiedBecause(changedWords: 1, reason: formattingUnmappable)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Compares the exact text, so the quotes around messages and the names of the fields are
        // part of the format.
        EXPECT_EQ(c.outcome.toString(), c.text);
    }
}
