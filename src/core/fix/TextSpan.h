#pragma once
#include <QHashFunctions>
#include <QtGlobal>

#include <functional>

namespace mendra {

// A range of a text box's value in UTF-16 code units, the unit QString and AT-SPI's Qt bridge count in.
struct TextSpan {
    qint64 location = 0;
    qint64 length = 0; // 0 is a caret

    // Whether the span lies inside a text of `size` units; no sum is formed, so huge values cannot overflow.
    bool liesWithin(qint64 size) const { return location >= 0 && length >= 0 && location <= size - length; }

    bool operator==(const TextSpan&) const = default;
};

inline size_t qHash(const TextSpan& span, size_t seed = 0)
{
    return qHashMulti(seed, span.location, span.length);
}

} // namespace mendra

template <>
struct std::hash<mendra::TextSpan> {
    size_t operator()(const mendra::TextSpan& span) const noexcept { return mendra::qHash(span); }
};
