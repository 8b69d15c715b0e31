#include "probe/ProbeTextCounts.h"

#include "words/Characters.h"

namespace mendra {

ProbeTextCounts ProbeTextCounts::of(QStringView text)
{
    ProbeTextCounts counts;
    counts.lengthUTF16 = text.size();
    counts.lengthCharacters = Characters::count(text);
    for (qsizetype i = 0; i < text.size();) {
        qsizetype units = 0;
        const char32_t c = Characters::codePointAt(text, i, units);
        i += units;
        switch (c) {
        case 0x000A: ++counts.lineFeeds; break;
        case 0x000D: ++counts.carriageReturns; break;
        case 0x2028:
        case 0x2029: ++counts.lineOrParagraphSeparators; break;
        case 0xFFFC: ++counts.objectReplacement; break;
        case 0x00A0:
        case 0x2007:
        case 0x202F: ++counts.noBreakSpaces; break;
        case 0x200B:
        case 0x200C:
        case 0x200D:
        case 0x2060:
        case 0xFEFF: ++counts.zeroWidth; break;
        default:
            if (c >= 0x10000)
                ++counts.outsideBMP;
            break;
        }
    }
    return counts;
}

} // namespace mendra
