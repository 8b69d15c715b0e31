/*
 * Gives each copy reason the exact spelling of its enumerator, and a null string for a value
 * outside the enumeration.
 */
#include "capture/CopyReason.h"

namespace mendra {

QString caseName(CopyReason reason)
{
    switch (reason) {
    case CopyReason::selectionChanged:
        return QStringLiteral("selectionChanged");
    case CopyReason::formattingUnmappable:
        return QStringLiteral("formattingUnmappable");
    case CopyReason::clipboardChanged:
        return QStringLiteral("clipboardChanged");
    }
    return {};
}

} // namespace mendra
