/*
 * Checks which icon the pill shows for each state. A table pairs states with expected icons, and
 * each row goes through PillIcon::forState and is compared as a whole value, so symbol name, size,
 * flag and colour must all agree.
 */
#include "shell/BrandTokens.h"
#include "shell/PillIcon.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(PillIcon, EveryStateHasItsIcon)
{
    using K = PillIcon::Kind;
    // These three icons are shared by several states, so they are named once here.
    const PillIcon check{K::checkMark};
    const PillIcon clipboard{K::symbol, "doc.on.clipboard", 0, false, BrandColor::ink};
    const PillIcon cursor{K::symbol, "text.cursor", 12, true, BrandColor::inkSoft};
    struct Row {
        const char* name;
        PillState state;
        PillIcon icon;
    };
    // Payloads must not matter: done(0) and done(3) both get the check mark, and the three copy
    // reasons share the clipboard. The hidden state expects a default-constructed icon. A new
    // state needs a row of its own, as nothing here enumerates the kinds.
    const Row rows[] = {
        {"done", PillState::done(3), check},
        {"done 0", PillState::done(0), check},
        {"passDone", PillState::passDone(2), check},
        {"doneTapAgain", PillState::doneTapAgain(1), check},
        {"fixedUnverified", PillState::fixedUnverified(), check},
        {"fixedButSelected", PillState::fixedButSelected(), check},
        {"deepest", PillState::deepest(), check},
        {"checkedDeeper", PillState::checkedDeeper(), check},
        {"readBackFailed", PillState::readBackFailed(), check},
        {"noChanges", PillState::noChanges(), check},
        {"working", PillState::working(), {K::fixingDots}},
        {"copied selectionChanged", PillState::copiedBecause(CopyReason::selectionChanged), clipboard},
        {"copied formattingUnmappable", PillState::copiedBecause(CopyReason::formattingUnmappable), clipboard},
        {"copied clipboardChanged", PillState::copiedBecause(CopyReason::clipboardChanged), clipboard},
        {"copiedForPaste", PillState::copiedForPaste(), clipboard},
        {"error", PillState::error("x"), {K::symbol, "exclamationmark.circle", 0, false, BrandColor::ink}},
        {"tooShort", PillState::tooShort(), cursor},
        {"nothingSelected", PillState::nothingSelected(), cursor},
        {"guarded", PillState::guarded(), {K::symbol, "shield", 12, true, BrandColor::inkSoft}},
        {"timedOut", PillState::timedOut(), {K::symbol, "clock", 12, true, BrandColor::inkSoft}},
        {"cancelled", PillState::cancelled(), {K::symbol, "xmark", 11, true, BrandColor::inkSoft}},
        {"hidden", PillState::hidden(), {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(PillIcon::forState(r.state), r.icon);
    }
}
