/*
 * Prints capture results by name for GoogleTest, which finds a PrintTo by the namespace of the
 * argument's type, so these overloads must stay in `mendra`.
 */
#pragma once
#include "capture/AttributeRead.h"
#include "capture/CaretWriteResult.h"
#include "capture/SelectionValueWriteResult.h"
#include "capture/SendGate.h"

#include <ostream>

// Lets GoogleTest name the capture results in failure messages.
namespace mendra {

inline void PrintTo(SendGate gate, std::ostream* os)
{
    // The enumerator's number is the index, so the names must keep the enum's order and a new
    // enumerator needs its name at the same place.
    static const char* const names[] = {"pass", "moved", "cannotCheck", "selectionChanged", "textChanged",
                                        "sensitive"};
    *os << names[int(gate)];
}

inline void PrintTo(const CaretWriteResult& result, std::ostream* os)
{
    // Index 1 with a span at 4 of length 2 prints confirmedButSelected{4, 2}.
    static const char* const names[] = {"confirmed",  "confirmedButSelected", "changedMeanwhile", "unreadable",
                                        "selectionChanged", "formatted", "tooLarge", "notWritten", "unconfirmed",
                                        "readBackFailed"};
    *os << names[int(result.kind())] << "{" << result.span().location << ", " << result.span().length << "}";
}

inline void PrintTo(const SelectionValueWriteResult& result, std::ostream* os)
{
    *os << caseName(result.kind()).toStdString() << "{" << result.span().location << ", " << result.span().length
        << "}";
}

inline void PrintTo(const AttributeRead& read, std::ostream* os)
{
    // The text follows the name in quotes for all three kinds.
    static const char* const names[] = {"value", "absent", "failed"};
    *os << names[int(read.kind())] << "(\"" << read.text().toStdString() << "\")";
}

} // namespace mendra
