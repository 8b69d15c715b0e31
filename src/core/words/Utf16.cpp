/*
 * Cuts a slice by UTF-16 units, then copies whole surrogate pairs and replaces each lone surrogate
 * one for one, so the result is as long as the slice.
 */
#include "words/Utf16.h"

#include <algorithm>

namespace mendra::Utf16 {

QString decoded(QStringView text, qsizetype from, qsizetype to)
{
    from = std::clamp<qsizetype>(from, 0, text.size());
    // Clamped against the adjusted start, so a reversed range such as 5 to 2 is empty.
    to = std::clamp<qsizetype>(to, from, text.size());
    return decoded(text.sliced(from, to - from));
}

QString decoded(QStringView units)
{
    QString out;
    out.reserve(units.size());
    for (qsizetype i = 0; i < units.size(); ++i) {
        const QChar c = units[i];
        if (c.isHighSurrogate() && i + 1 < units.size() && units[i + 1].isLowSurrogate()) {
            out.append(c);
            out.append(units[++i]);
        } else if (c.isSurrogate()) {
            out.append(QChar(QChar::ReplacementCharacter));
        } else {
            out.append(c);
        }
    }
    return out;
}

} // namespace mendra::Utf16
