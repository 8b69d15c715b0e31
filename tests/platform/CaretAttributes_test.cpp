// The toolkits' text attributes as the whole-box rules see them: a box whose runs differ only in the marks of a
// spelling checker is plain, whichever toolkit names the marks; a bold word is formatting.
#include "accessibility/AtspiCaretField.h"
#include "capture/CaretPolicy.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

using Attributes = QVariantMap;

// The text "teh cat" in two runs, the first with `marked` attributes, the second with none.
AttributedString twoRuns(const Attributes& marked, const Attributes& defaults = {})
{
    AttributedString text;
    text.text = QStringLiteral("teh cat");
    text.runs = {{{0, 3}, caretAttributes(marked, defaults)}, {{3, 4}, caretAttributes({}, defaults)}};
    return text;
}

} // namespace

TEST(CaretAttributes, SpellingMarksOfEveryToolkitAreNoFormatting)
{
    const Attributes libreOfficeDefaults{{QStringLiteral("bg-color"), QStringLiteral("255,255,255")},
                                         {QStringLiteral("underline"), QStringLiteral("none")}};
    const struct {
        const char* name;
        Attributes marked;
        Attributes defaults;
        bool plain;
    } cases[] = {
        {"GTK, Chromium and Gecko", {{QStringLiteral("invalid"), QStringLiteral("spelling")}}, {}, true},
        {"LibreOffice", {{QStringLiteral("text-spelling"), QStringLiteral("misspelled")}}, libreOfficeDefaults, true},
        {"a squiggle drawn as an underline", {{QStringLiteral("underline"), QStringLiteral("error")}}, {}, true},
        {"the box's own background on a run", {{QStringLiteral("bg-color"), QStringLiteral("255,255,255")}},
         libreOfficeDefaults, true},
        {"a bold word", {{QStringLiteral("weight"), QStringLiteral("700")}}, {}, false},
        {"an underlined word", {{QStringLiteral("underline"), QStringLiteral("single")}}, {}, false},
        {"a marked background", {{QStringLiteral("bg-color"), QStringLiteral("255,255,0")}}, libreOfficeDefaults,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CaretPolicy::isPlain(twoRuns(c.marked, c.defaults)), c.plain);
    }
}
