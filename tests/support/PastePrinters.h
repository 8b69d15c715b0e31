/*
 * Prints the results of the clipboard routes, with their errors, keys and spans, for GoogleTest.
 * Some enums are named from a table indexed by the enumerator's number, others through their own
 * caseName(). GoogleTest finds each overload by the namespace of its argument's type, so an
 * overload moved elsewhere would no longer be used.
 */
#pragma once
#include "capture/BoxKey.h"
#include "capture/BoxWriteResult.h"
#include "capture/CopyFormat.h"
#include "capture/ElectronBox.h"
#include "capture/KeyPress.h"
#include "capture/PasteCaptureError.h"
#include "capture/PasteWriteResult.h"
#include "fix/SelectionReadError.h"
#include "fix/TextSpan.h"

#include <ostream>

// Lets GoogleTest name the clipboard routes' results in failure messages.
namespace mendra {

inline void PrintTo(const PasteWriteResult& result, std::ostream* os)
{
    // Must follow the order of PasteWriteResult::Kind, since the number is used as an index
    // without a bounds check.
    static const char* const names[] = {"notWritten",       "selectionChanged", "formattingUnmappable",
                                        "clipboardChanged", "clipboardNotRestored", "verified", "unverified",
                                        "notTaken"};
    *os << names[int(result.kind())];
    // Only this kind is printed with its reason, as notWritten("...").
    if (result.kind() == PasteWriteResult::Kind::notWritten)
        *os << "(\"" << result.reason().toStdString() << "\")";
}

inline void PrintTo(BoxWriteResult result, std::ostream* os)
{
    // The order is that of BoxWriteResult, not of the table above: index 0 is verified here and
    // notWritten there, so the two cannot be shared.
    static const char* const names[] = {"verified",   "unverified",         "moved",
                                        "changedMeanwhile", "selectionChanged", "unreadable",
                                        "formattingUnmappable", "clipboardChanged", "clipboardNotRestored",
                                        "notWritten", "stillSelected", "notTaken"};
    *os << names[int(result)];
}

inline void PrintTo(KeyPress press, std::ostream* os)
{
    static const char* const names[] = {"posted", "refused", "failed", "unchecked"};
    *os << names[int(press)];
}

inline void PrintTo(BoxKey key, std::ostream* os)
{
    static const char* const names[] = {"selectAll", "copy", "paste", "rightArrow"};
    *os << names[int(key)];
}

inline void PrintTo(PasteCaptureError error, std::ostream* os) { *os << caseName(error).toStdString(); }
inline void PrintTo(SelectionReadError error, std::ostream* os) { *os << caseName(error).toStdString(); }
inline void PrintTo(CopyFormat format, std::ostream* os) { *os << format.caseName().toStdString(); }

inline void PrintTo(const TextSpan& span, std::ostream* os)
{
    *os << "{" << span.location << ", " << span.length << "}";
}

namespace ElectronBox {
// Sits in the inner namespace because the lookup by argument type does not go on to the enclosing
// one.
inline void PrintTo(CaretBack back, std::ostream* os)
{
    static const char* const names[] = {"restored", "elsewhere", "stillSelected"};
    *os << names[int(back)];
}
} // namespace ElectronBox

} // namespace mendra
