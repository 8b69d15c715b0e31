// The selection ends Chromium reports over the accessibility bus, as measured with Chromium 156 on a textarea,
// and what they are taken to mean.
#include "accessibility/ChromiumSelection.h"

#include <gtest/gtest.h>

namespace mendra::TextOffsets {
void PrintTo(const UnitRange& range, std::ostream* os) { *os << "[" << range.start << ", " << range.end << ")"; }
} // namespace mendra::TextOffsets

using namespace mendra;
using TextOffsets::UnitRange;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(ChromiumSelection, EndsAfterCharactersBeyondTheBasicPlaneAreMovedBack)
{
    const QString twoFaces = u("a\U0001F600b\U0001F600cdef"); // 8 code points, 10 UTF-16 units
    const QString oneFace = u("I saw teh cat \U0001F600 today");
    const struct {
        const char* name;
        QString text;
        UnitRange reported;
        qint64 caret;
        std::optional<UnitRange> meant;
    } cases[] = {
        // What Chromium answered for selections made with its own set_selection, caret at the end.
        {"everything", twoFaces, {0, 6}, 8, UnitRange{0, 8}},
        {"up to after the first", twoFaces, {1, 2}, 3, UnitRange{1, 3}},
        {"between the two", twoFaces, {3, 4}, 6, UnitRange{4, 6}},
        {"a word after one", oneFace, {15, 20}, 21, UnitRange{16, 21}},
        // Selected with Shift+Left: the caret at the start.
        {"a word after one, caret first", oneFace, {15, 20}, 16, UnitRange{16, 21}},
        // Its failure: an end whose first conversion falls inside an emoji comes as an empty range at 0.
        {"starting right after one", oneFace, {0, 0}, 21, std::nullopt},
        {"starting inside the pair", twoFaces, {0, 0}, 4, std::nullopt},
        // Nothing beyond the basic plane before the ends: both readings agree.
        {"before any", oneFace, {6, 9}, 9, UnitRange{6, 9}},
        {"plain text", u("plain words"), {2, 5}, 2, UnitRange{2, 5}},
        // The caret alone, as the caret offset gives it.
        {"caret after one", oneFace, {16, 16}, 16, UnitRange{16, 16}},
        // Everything with the caret at the start: both readings have it at an end; the correction wins.
        {"everything, caret at the start", u("a\U0001F600b"), {0, 2}, 0, UnitRange{0, 3}},
        // A Chromium that counts right keeps its ranges: the correction would lose the caret.
        {"counted right", u("\U0001F600 ab cd"), {2, 4}, 4, UnitRange{2, 4}},
        {"counted right to the end", oneFace, {16, 21}, 21, UnitRange{16, 21}},
        // A caret at neither end of either reading.
        {"caret elsewhere", oneFace, {2, 4}, 10, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChromiumSelection::repaired(c.text, c.reported, c.caret), c.meant);
    }
}

} // namespace
