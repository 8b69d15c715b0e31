#pragma once
#include <QRegularExpression>
#include <QString>

namespace mendra {

// Whether a text box shows a paste: the box's text after it must be the text before with the original
// replaced by the fix, once emoji codes, object replacement characters and line breaks are set aside (boxes
// show emoji as pictures and re-wrap lines). Texts compare under canonical equivalence.
namespace PasteVerify {

// Emoji short codes such as ":smile:".
const QRegularExpression& emoji();

// `text` without emoji codes, U+FFFC and newline characters; for comparing only.
QString normalise(const QString& text);

// True when `after` is `before` with its one occurrence of `original` replaced by `fixed`; false when the
// original is empty, missing or found twice (overlaps too), since the edited occurrence cannot be told.
bool exact(const QString& before, const QString& original, const QString& fixed, const QString& after);

} // namespace PasteVerify
} // namespace mendra
