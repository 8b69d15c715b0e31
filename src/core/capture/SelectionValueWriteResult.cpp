/*
 * Maps each outcome of a whole-value write to its enumerator's own spelling.
 */
#include "capture/SelectionValueWriteResult.h"

namespace mendra {

QString caseName(SelectionValueWriteResult::Kind kind)
{
    using Kind = SelectionValueWriteResult::Kind;
    switch (kind) {
    case Kind::confirmed:
        return QStringLiteral("confirmed");
    case Kind::confirmedButSelected:
        return QStringLiteral("confirmedButSelected");
    case Kind::notPossible:
        return QStringLiteral("notPossible");
    case Kind::changed:
        return QStringLiteral("changed");
    case Kind::notWritten:
        return QStringLiteral("notWritten");
    case Kind::unconfirmed:
        return QStringLiteral("unconfirmed");
    case Kind::readBackFailed:
        return QStringLiteral("readBackFailed");
    }
    // Reached only by a value outside the enumeration; with no default case above, compilers that
    // check enum switches can point out a kind left without a name.
    return {};
}

} // namespace mendra
