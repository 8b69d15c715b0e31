#pragma once
#include <QStringView>

namespace mendra {

// A text described by counts alone: its lengths and how many of the characters that tell boxes apart it holds
// (line breaks, object replacements, no-break and zero-width spaces, characters outside the BMP).
struct ProbeTextCounts {
    qint64 lengthUTF16 = 0;
    qint64 lengthCharacters = 0; // user-perceived characters
    qint64 lineFeeds = 0;
    qint64 carriageReturns = 0;
    qint64 lineOrParagraphSeparators = 0;
    qint64 objectReplacement = 0;
    qint64 noBreakSpaces = 0;
    qint64 zeroWidth = 0;
    qint64 outsideBMP = 0;

    bool operator==(const ProbeTextCounts&) const = default;

    static ProbeTextCounts of(QStringView text);
};

} // namespace mendra
