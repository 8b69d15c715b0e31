/*
 * Gives each refusal the spelling of its enumerator. SelectionReadFailure::description() returns
 * this text for a refusal, so changing a string here changes what its callers see.
 */
#include "fix/SelectionReadError.h"

namespace mendra {

QString caseName(SelectionReadError error)
{
    // There is no default label, so compilers that warn about unhandled enumerators can point out
    // a new case that has no name yet.
    switch (error) {
    case SelectionReadError::cannotVerifySelection:
        return QStringLiteral("cannotVerifySelection");
    case SelectionReadError::cannotReadField:
        return QStringLiteral("cannotReadField");
    case SelectionReadError::selectionChanged:
        return QStringLiteral("selectionChanged");
    case SelectionReadError::formattedField:
        return QStringLiteral("formattedField");
    case SelectionReadError::sensitiveField:
        return QStringLiteral("sensitiveField");
    case SelectionReadError::fieldTooLong:
        return QStringLiteral("fieldTooLong");
    case SelectionReadError::clipboardChanged:
        return QStringLiteral("clipboardChanged");
    case SelectionReadError::clipboardRestoreFailed:
        return QStringLiteral("clipboardRestoreFailed");
    case SelectionReadError::clipboardNotSaveable:
        return QStringLiteral("clipboardNotSaveable");
    case SelectionReadError::focusMoved:
        return QStringLiteral("focusMoved");
    case SelectionReadError::stillSelected:
        return QStringLiteral("stillSelected");
    case SelectionReadError::selectionTooLong:
        return QStringLiteral("selectionTooLong");
    }
    // Reached only by a value outside the enumerators, which gets a null string.
    return {};
}

} // namespace mendra
