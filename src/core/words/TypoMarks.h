#pragma once
#include "fix/TextSpan.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mendra {

// Where known typo words stand in a text, so that a practice box can underline them.
namespace TypoMarks {

// Every whole-word, case-sensitive occurrence of any of `words` in `text` (not next to a letter,
// a number or an apostrophe), in UTF-16 code units, by location. Ranges of different words that
// start at the same place come in no particular order.
QList<TextSpan> ranges(const QStringList& words, const QString& text);

} // namespace TypoMarks
} // namespace mendra
