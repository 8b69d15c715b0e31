/*
 * Maps each pill state to its icon by kind alone; the state's count, reason and message play no
 * part. Kinds that draw themselves, the check mark and the dots, leave the symbol fields at their
 * defaults. Copy and error symbols take the label's font size and full ink, while the short
 * refusals set their own small semibold size in the softer ink.
 */
#include "shell/PillIcon.h"

#include "shell/BrandTokens.h"

namespace mendra {

namespace {

PillIcon symbolIcon(const char* name, double pointSize, bool semibold, quint32 color)
{
    return {PillIcon::Kind::symbol, QString::fromLatin1(name), pointSize, semibold, color};
}

} // namespace

PillIcon PillIcon::forState(const PillState& state)
{
    using K = PillState::Kind;
    switch (state.kind()) {
    case K::done:
    case K::passDone:
    case K::doneTapAgain:
    case K::fixedUnverified:
    case K::fixedButSelected:
    case K::deepest:
    case K::checkedDeeper:
    case K::readBackFailed:
    case K::noChanges:
        // The check mark also stands for a fix that could not be verified, so the title has to
        // carry that difference.
        return {Kind::checkMark};
    case K::working:
        return {Kind::fixingDots};
    case K::copiedBecause:
    case K::copiedForPaste:
        return symbolIcon("doc.on.clipboard", 0, false, BrandColor::ink);
    case K::error:
        return symbolIcon("exclamationmark.circle", 0, false, BrandColor::ink);
    case K::tooShort:
    case K::nothingSelected:
        return symbolIcon("text.cursor", 12, true, BrandColor::inkSoft);
    case K::guarded:
        return symbolIcon("shield", 12, true, BrandColor::inkSoft);
    case K::timedOut:
        return symbolIcon("clock", 12, true, BrandColor::inkSoft);
    case K::cancelled:
        return symbolIcon("xmark", 11, true, BrandColor::inkSoft);
    case K::hidden:
        return {};
    }
    return {};
}

} // namespace mendra
