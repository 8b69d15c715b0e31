#pragma once
#include "capture/CaretField.h"
#include "capture/SelectionValueWriteResult.h"

#include <QStringView>

namespace mendra {

// Writes a fixed selection into a box whose selected text cannot be set but whose whole value can: the
// selection is replaced inside the current value, the value is set and read back.
namespace SelectionValueWrite {

// `range` and `original` are the selection as it was read; `replacement` is the fix.
SelectionValueWriteResult write(CaretField& field, TextSpan range, const QString& original,
                                const QString& replacement);

// True when `offset` falls between the two halves of a surrogate pair of `text`: a span edge there would cut
// a character in two.
bool splitsSurrogatePair(QStringView text, qint64 offset);

} // namespace SelectionValueWrite
} // namespace mendra
