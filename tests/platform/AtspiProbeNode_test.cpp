/*
 * These tests pin how AT-SPI roles, states, interfaces and object attributes are turned into the
 * AX names that the probe's report and BoxProbe work with. They call the static functions of
 * AtspiProbeNode on hand-made values, so no accessible object or bus is involved. An empty
 * optional runs through them as "could not be read" or "nothing to report", which differs from a
 * value that was read and is empty or zero.
 */
#include "accessibility/AtspiProbeNode.h"

#include "probe/BoxProbe.h"
#include "probe/ElementFacts.h"
#include "probe/ProbeDOM.h"
#include "probe/ProbeMarkup.h"

#include "support/QtPrinters.h"

#include <atspi/atspi.h>

#include <gtest/gtest.h>

using namespace mendra;

namespace {

// Builds a state set from named states, so the cases below need no bit arithmetic.
AtspiStates states(std::initializer_list<AtspiStateType> set)
{
    AtspiStates bits;
    // Each state's enum number is its bit position. The one is widened to 64 bits before the
    // shift, since an int shift would not reach states numbered 32 and above.
    for (AtspiStateType state : set)
        bits.bits |= quint64(1) << state;
    return bits;
}

} // namespace

TEST(AtspiProbeNode, RolesComeFromTheTableWithStatesWhereTheyDecideTheKind)
{
    // States that were read with none set. This is not the same as std::nullopt below: an entry
    // with none is a single-line AXTextField, while a text role with std::nullopt gets no role at
    // all.
    const AtspiStates none;
    const AtspiStates multiLine = states({ATSPI_STATE_MULTI_LINE});
    // A section with these three states is taken for the text area itself. The same role with only
    // the editable state stays AXGroup, so the paragraphs inside an editor are not each taken for
    // a text box.
    const AtspiStates editableRegion = states({ATSPI_STATE_EDITABLE, ATSPI_STATE_FOCUSABLE, ATSPI_STATE_MULTI_LINE});
    const struct {
        int role;
        std::optional<AtspiStates> states;
        // An empty optional here means that no role is given, as for ATSPI_ROLE_INVALID. A role
        // that is valid but has no closer name gives AXUnknown instead.
        std::optional<QString> expected;
    } cases[] = {
        {ATSPI_ROLE_ENTRY, none, QStringLiteral("AXTextField")},
        {ATSPI_ROLE_ENTRY, multiLine, QStringLiteral("AXTextArea")},
        {ATSPI_ROLE_TEXT, multiLine, QStringLiteral("AXTextArea")},
        {ATSPI_ROLE_TEXT, std::nullopt, std::nullopt}, // the states decide, and were not read
        {ATSPI_ROLE_PASSWORD_TEXT, std::nullopt, QStringLiteral("AXTextField")},
        {ATSPI_ROLE_SECTION, editableRegion, QStringLiteral("AXTextArea")}, // a contenteditable root
        {ATSPI_ROLE_SECTION, states({ATSPI_STATE_EDITABLE}), QStringLiteral("AXGroup")}, // its paragraphs
        {ATSPI_ROLE_PARAGRAPH, none, QStringLiteral("AXGroup")},
        {ATSPI_ROLE_DOCUMENT_WEB, std::nullopt, QStringLiteral("AXWebArea")},
        {ATSPI_ROLE_BLOCK_QUOTE, std::nullopt, QStringLiteral("AXBlockquote")},
        {ATSPI_ROLE_PUSH_BUTTON, std::nullopt, QStringLiteral("AXButton")},
        {ATSPI_ROLE_FRAME, std::nullopt, QStringLiteral("AXWindow")},
        {ATSPI_ROLE_APPLICATION, std::nullopt, QStringLiteral("AXApplication")},
        {ATSPI_ROLE_LABEL, std::nullopt, QStringLiteral("AXStaticText")},
        {ATSPI_ROLE_UNKNOWN, std::nullopt, QStringLiteral("AXUnknown")},
        {ATSPI_ROLE_EXTENDED, std::nullopt, QStringLiteral("AXUnknown")},
        {9999, std::nullopt, QStringLiteral("AXUnknown")}, // a role newer than this table
        {ATSPI_ROLE_INVALID, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AtspiProbeNode::axRole(c.role, c.states), c.expected) << "role " << c.role;
}

// The report's sanitiser lets through any name of "AX" and letters, so the table is what keeps an application's
// own words out: every role and subrole is one of the table's names, and each reaches the report unchanged.
TEST(AtspiProbeNode, EveryRoleIsAFixedNameThatReachesTheReportUnchanged)
{
    // With every bit set, a branch that asks for the presence of a state is taken whichever state
    // it asks for.
    const AtspiStates all{~quint64(0)};
    // The range starts at ATSPI_ROLE_INVALID, which is 0, and runs past the defined roles, so
    // numbers outside the table are held to the same rule.
    for (int role = 0; role <= ATSPI_ROLE_LAST_DEFINED + 1; ++role) {
        // Unread states, no states and all states: the role must be one of the table's names in
        // each of the three, or absent.
        for (const std::optional<AtspiStates>& s : {std::optional<AtspiStates>(), std::optional(AtspiStates()),
                                                    std::optional(all)}) {
            if (const auto name = AtspiProbeNode::axRole(role, s))
                EXPECT_TRUE(AtspiProbeNode::roleNames().contains(*name)) << "role " << role;
        }
        // The attributes are text from the application, so each role is also tried with a value
        // that can select a subrole. The result must still come from the fixed set and not from
        // the attribute.
        const QVariantMap search{{QStringLiteral("xml-roles"), QStringLiteral("searchbox")}};
        for (const QVariantMap& attributes : {QVariantMap(), search}) {
            if (const auto name = AtspiProbeNode::axSubrole(role, attributes))
                EXPECT_TRUE(AtspiProbeNode::subroleNames().contains(*name)) << "role " << role;
        }
    }
    // The loop goes over pointers so that neither set is copied into the list. Going through the
    // whole sets also covers names that the role loop above did not produce.
    for (const QSet<QString>* names : {&AtspiProbeNode::roleNames(), &AtspiProbeNode::subroleNames()})
        for (const QString& name : *names)
            EXPECT_EQ(ProbeMarkup::axName(name)->text(), name);
}

TEST(AtspiProbeNode, SubrolesForSecretAndSearchBoxes)
{
    // The xml-roles value is a list of words, so "combobox searchbox" counts as a search box
    // though searchbox is not its only word. For text-input-type the value matters and not just
    // the key: "search" gives AXSearchField and "email" gives nothing. A password box needs no
    // attributes, as its role is enough.
    const struct {
        int role;
        QVariantMap attributes;
        std::optional<QString> expected;
    } cases[] = {
        {ATSPI_ROLE_PASSWORD_TEXT, {}, QStringLiteral("AXSecureTextField")},
        {ATSPI_ROLE_ENTRY, {{QStringLiteral("xml-roles"), QStringLiteral("combobox searchbox")}},
         QStringLiteral("AXSearchField")},
        {ATSPI_ROLE_ENTRY, {{QStringLiteral("text-input-type"), QStringLiteral("search")}},
         QStringLiteral("AXSearchField")},
        {ATSPI_ROLE_ENTRY, {{QStringLiteral("text-input-type"), QStringLiteral("email")}}, std::nullopt},
        {ATSPI_ROLE_DIALOG, {}, QStringLiteral("AXDialog")},
        {ATSPI_ROLE_PUSH_BUTTON, {}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AtspiProbeNode::axSubrole(c.role, c.attributes), c.expected) << "role " << c.role;
}

// A quoted block of a mail page is told by its role alone, as the element facts read it.
TEST(AtspiProbeNode, ABlockQuoteIsQuoteLike)
{
    // The role goes through the same steps as a real element: axRole names it, ProbeDOM::make
    // turns the name into a marker, and quoteLike judges the result. Changing the AXBlockquote
    // name in one place only would break this chain.
    const auto role = AtspiProbeNode::axRole(ATSPI_ROLE_BLOCK_QUOTE, std::nullopt);
    const ProbeDOM dom = ProbeDOM::make(std::nullopt, role, QStringLiteral("block quote"), std::nullopt);
    EXPECT_EQ(dom.markers, QStringList{QStringLiteral("blockquote")});
    EXPECT_TRUE(BoxProbe::quoteLike(dom, QStringLiteral("block quote")));
}

TEST(AtspiProbeNode, AttributeNamesFollowTheInterfacesAndTheObjectAttributes)
{
    // Keeps only the names BoxProbe asks for, in the order it asks for them. The lists expected
    // below therefore follow attributesAsked(), and further names from axAttributeNames do not
    // fail the test.
    const auto supports = [](const QStringList& interfaces, const QVariantMap& attributes) {
        const QStringList names = AtspiProbeNode::axAttributeNames(interfaces, attributes);
        QStringList offered;
        for (const QString& asked : BoxProbe::attributesAsked())
            if (names.contains(asked))
                offered.append(asked);
        return offered;
    };
    // The two text names expected below come from the interfaces, the two DOM names from the class
    // and id keys.
    const QVariantMap web{{QStringLiteral("class"), QStringLiteral("ql-editor")}, {QStringLiteral("id"), QString()}};
    EXPECT_EQ(supports({QStringLiteral("Accessible"), QStringLiteral("Text"), QStringLiteral("EditableText")}, web),
              (QStringList{QStringLiteral("AXSelectedTextRange"), QStringLiteral("AXAttributedStringForRange"),
                           QStringLiteral("AXDOMClassList"), QStringLiteral("AXDOMIdentifier")}));
    EXPECT_EQ(supports({QStringLiteral("Accessible"), QStringLiteral("Component")}, {}), QStringList());

    // The unfiltered names are checked here. The Value interface alone brings AXValue but no text
    // selection.
    const QStringList slider = AtspiProbeNode::axAttributeNames({QStringLiteral("Value")}, {});
    EXPECT_TRUE(slider.contains(QStringLiteral("AXValue")));
    EXPECT_FALSE(slider.contains(QStringLiteral("AXSelectedTextRange")));
}

// Toolkits other than Qt count code points: a length in UTF-16 units needs the text, where a character outside
// the Basic Multilingual Plane takes two units.
TEST(AtspiProbeNode, LengthsAreInUtf16UnitsWhateverTheToolkitCounts)
{
    const QString emoji = QStringLiteral("\U0001F600");
    // In the first case "a", the emoji and "b" are 3 code points, but 1 + 2 + 1 = 4 UTF-16 units.
    const struct {
        const char* name;
        OffsetUnit unit;
        std::optional<qint64> count;
        std::optional<QString> text; // what reading the text gives
        // Whether the text may be fetched at all. It is needed only for a code point count above
        // zero; a UTF-16 count is already the answer, and a missing count ends the matter even
        // where the text could be read.
        bool readsText;
        std::optional<qint64> expected;
    } cases[] = {
        {"code points around an emoji", OffsetUnit::codePoint, 3, QStringLiteral("a") + emoji + QStringLiteral("b"),
         true, 4},
        {"code points, emoji only", OffsetUnit::codePoint, 2, emoji + emoji, true, 4},
        {"code points, plain letters", OffsetUnit::codePoint, 3, QStringLiteral("abc"), true, 3},
        {"UTF-16 count as it is", OffsetUnit::utf16, 4, std::nullopt, false, 4},
        {"an empty text is not read", OffsetUnit::codePoint, 0, std::nullopt, false, 0},
        {"text unreadable", OffsetUnit::codePoint, 3, std::nullopt, true, std::nullopt},
        {"count unreadable", OffsetUnit::codePoint, std::nullopt, QStringLiteral("abc"), false, std::nullopt},
        {"a count below zero", OffsetUnit::utf16, -1, std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases) {
        int reads = 0;
        // The text is passed as a callback so that utf16Length decides whether to read it. The
        // counter catches both a needless read and a repeated one, which the returned length alone
        // would not show.
        const auto length = AtspiProbeNode::utf16Length(c.unit, c.count, [&] {
            ++reads;
            return c.text;
        });
        EXPECT_EQ(length, c.expected) << c.name;
        EXPECT_EQ(reads, c.readsText ? 1 : 0) << c.name;
    }
}
