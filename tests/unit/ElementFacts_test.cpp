#include "fakes/FakeBoxField.h"
#include "fakes/FakeProbeNode.h"
#include "probe/BoxProbe.h"
#include "probe/ElementFacts.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

using namespace mendra;
using namespace mendra::fakes;

namespace {

QMap<QString, bool> supportsOnly(const QStringList& names)
{
    QMap<QString, bool> map;
    for (const QString& asked : BoxProbe::attributesAsked())
        map.insert(asked, names.contains(asked));
    return map;
}

// A chain of `length` nodes above a box; the returned list holds them all, the box last.
std::vector<std::shared_ptr<FakeProbeNode>> chain(int length)
{
    std::vector<std::shared_ptr<FakeProbeNode>> nodes{std::make_shared<FakeProbeNode>()};
    for (int i = 0; i < length; ++i)
        nodes.push_back(nodes.back()->addChild());
    return nodes;
}

} // namespace

TEST(ElementFacts, DescribesTheBoxFromTheBoxAndItsNode)
{
    FakeBoxField box(QStringLiteral("😀"), {2, 0});
    box.roleRead = AttributeRead::value(QStringLiteral("AXTextField"));
    box.subroleRead = AttributeRead::value(QStringLiteral("AXSearchField"));
    FakeProbeNode node;
    node.roleName = QStringLiteral("AXWebArea"); // the DOM facts take the node's role, the element the box's
    node.attributes = QStringList{QStringLiteral("AXSelectedTextMarkerRange"), QStringLiteral("AXDOMClassList"),
                                  QStringLiteral("AXValue")};
    node.settable = {{QStringLiteral("AXValue"), true}};
    node.classes = QStringList{QStringLiteral("ProseMirror"), QStringLiteral("secret-doc-title")};
    node.identifier = QStringLiteral("editor");
    node.description = QStringLiteral("blockquote");

    const ProbeElement e = BoxProbe::element(box, &node, TextSpan{2, 0}, QStringLiteral("😀"));
    EXPECT_EQ(e.role, ProbeMarkup::axName(QStringLiteral("AXTextField")));
    EXPECT_EQ(e.subrole, ProbeMarkup::axName(QStringLiteral("AXSearchField")));
    EXPECT_EQ(e.supports,
              supportsOnly({QStringLiteral("AXSelectedTextMarkerRange"), QStringLiteral("AXDOMClassList")}));
    EXPECT_TRUE(e.attributeNamesReadable);
    EXPECT_EQ(e.valueSettable, true);
    EXPECT_FALSE(e.selectedTextSettable) << "the node cannot tell";
    EXPECT_EQ(e.numberOfCharacters, 2);
    EXPECT_EQ(e.valueLengthUTF16, 2);
    EXPECT_EQ(e.valueLengthCharacters, 1);
    EXPECT_TRUE(e.selectedRangeReadable);
    EXPECT_EQ(e.selectedRangeLocation, 2);
    EXPECT_EQ(e.selectedRangeLength, 0);
    ASSERT_TRUE(e.dom);
    EXPECT_EQ(e.dom->classCount, 2);
    EXPECT_EQ(e.dom->markers, (QStringList{QStringLiteral("ProseMirror"), QStringLiteral("blockquote")}));
    EXPECT_EQ(e.dom->hasIdentifier, true);
    EXPECT_EQ(e.dom->identifierLengthUTF16, 6);
}

TEST(ElementFacts, WithoutANodeOnlyTheBoxSpeaks)
{
    FakeBoxField box(QStringLiteral("abc"));
    box.roleRead = AttributeRead::failed();
    box.countReadable = false;
    const ProbeElement e = BoxProbe::element(box, nullptr, std::nullopt, std::nullopt);
    EXPECT_EQ(e.supports, supportsOnly({}));
    EXPECT_EQ(e.supports.size(), 6);
    EXPECT_FALSE(e.attributeNamesReadable);
    EXPECT_FALSE(e.role);
    EXPECT_FALSE(e.subrole);
    EXPECT_FALSE(e.valueSettable);
    EXPECT_FALSE(e.selectedTextSettable);
    EXPECT_FALSE(e.numberOfCharacters);
    EXPECT_FALSE(e.valueLengthUTF16);
    EXPECT_FALSE(e.valueLengthCharacters);
    EXPECT_FALSE(e.selectedRangeReadable);
    EXPECT_FALSE(e.selectedRangeLocation);
    EXPECT_FALSE(e.dom);

    // A node whose attribute list cannot be read reads as one that supports nothing.
    FakeProbeNode node;
    const ProbeElement unlisted = BoxProbe::element(box, &node, std::nullopt, std::nullopt);
    EXPECT_EQ(unlisted.supports, supportsOnly({}));
    EXPECT_FALSE(unlisted.attributeNamesReadable);
    EXPECT_TRUE(unlisted.dom);
}

TEST(ElementFacts, WalksAtMostSixAncestors)
{
    for (const auto& [above, truncated] : {std::pair{6, false}, std::pair{7, true}, std::pair{0, false}}) {
        SCOPED_TRACE(above);
        const auto nodes = chain(above);
        const BoxProbe::NodeShapes up = BoxProbe::ancestors(*nodes.back());
        EXPECT_EQ(up.shapes.size(), std::min(above, 6));
        EXPECT_EQ(up.truncated, truncated);
        for (qsizetype i = 0; i < up.shapes.size(); ++i) {
            EXPECT_EQ(up.shapes[i].level, i + 1);
            EXPECT_FALSE(up.shapes[i].parent);
        }
    }
}

TEST(ElementFacts, WalksDescendantsBreadthFirstWithinTheCaps)
{
    // Three children of thirty children each: the sixty-shape budget goes to the nearest nodes first.
    auto box = std::make_shared<FakeProbeNode>();
    for (int i = 0; i < 3; ++i) {
        auto child = box->addChild();
        for (int j = 0; j < 30; ++j)
            child->addChild(QStringLiteral("AXStaticText"));
    }
    const BoxProbe::NodeShapes wide = BoxProbe::descendants(*box);
    ASSERT_EQ(wide.shapes.size(), 60);
    EXPECT_TRUE(wide.truncated);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(wide.shapes[i].level, 1);
        EXPECT_FALSE(wide.shapes[i].parent);
        EXPECT_EQ(wide.shapes[i].childCount, 30);
    }
    EXPECT_EQ(wide.shapes[3].parent, 0);
    EXPECT_EQ(wide.shapes[32].parent, 0);
    EXPECT_EQ(wide.shapes[33].parent, 1);
    EXPECT_EQ(wide.shapes[59].parent, 1);
    EXPECT_EQ(wide.shapes[59].level, 2);
    EXPECT_EQ(wide.shapes[59].role, ProbeMarkup::axName(QStringLiteral("AXStaticText")));
    EXPECT_EQ(wide.skipped, 3 + 30) << "the last three of the second child's, and all of the third's";

    // Four levels are described; children below them only set the flag.
    for (const bool deeper : {false, true}) {
        SCOPED_TRACE(deeper);
        const auto nodes = chain(4);
        if (deeper)
            nodes.back()->addChild();
        const BoxProbe::NodeShapes deep = BoxProbe::descendants(*nodes.front());
        EXPECT_EQ(deep.shapes.size(), 4);
        EXPECT_EQ(deep.truncated, deeper);
        EXPECT_EQ(deep.skipped, deeper ? 1 : 0);
        EXPECT_EQ(nodes.back()->childReads, 0) << "children below the deepest level are counted, never read";
        EXPECT_EQ(deep.shapes.back().level, 4);
        EXPECT_EQ(deep.shapes.back().parent, 2);
    }

    // A node whose children cannot be read has no count and nothing below it.
    auto closed = std::make_shared<FakeProbeNode>();
    auto kid = closed->addChild();
    kid->addChild();
    kid->childrenReadable = false;
    const BoxProbe::NodeShapes shut = BoxProbe::descendants(*closed);
    ASSERT_EQ(shut.shapes.size(), 1);
    EXPECT_FALSE(shut.shapes.first().childCount);
    EXPECT_FALSE(shut.truncated);
    EXPECT_EQ(shut.skipped, 0);
}

TEST(ElementFacts, APageOfThousandsOfNodesCostsTheWalksNoMoreThanOneOfAHundred)
{
    // Eight ancestors of a thousand children each; the box with ten thousand children, the first hundred of them
    // with a hundred children of their own.
    const auto nodes = chain(8);
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        for (int j = 1; j < 1000; ++j)
            nodes[i]->addChild();
    const std::shared_ptr<FakeProbeNode> box = nodes.back();
    for (int i = 0; i < 10000; ++i) {
        auto child = box->addChild();
        for (int j = 0; i < 100 && j < 100; ++j)
            child->addChild();
    }

    *box->reads = 0;
    const BoxProbe::NodeShapes up = BoxProbe::ancestors(*box);
    const BoxProbe::NodeShapes down = BoxProbe::descendants(*box);
    EXPECT_LE(*box->reads, BoxProbe::maxTreeReads);
    EXPECT_EQ(up.shapes.size(), BoxProbe::maxAncestors);
    EXPECT_EQ(up.shapes.first().childCount, 1000) << "counted in one read";
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        EXPECT_EQ(nodes[i]->childReads, 0) << "an ancestor's children are counted, never read";

    // The box's first sixty children are described and read; nothing under them is.
    ASSERT_EQ(down.shapes.size(), BoxProbe::maxDescendants);
    EXPECT_TRUE(down.truncated);
    EXPECT_EQ(box->childReads, BoxProbe::maxDescendants);
    EXPECT_EQ(down.shapes.last().childCount, 100);
    for (const auto& kid : box->kids)
        EXPECT_EQ(kid->childReads, 0);
    EXPECT_EQ(down.skipped, (10000 - 60) + 60 * 100);
}

TEST(ElementFacts, ANodeThatCountsMillionsOfChildrenAndGivesNoneCostsTheWalkOneRead)
{
    // A sheet under the box counts its cells but gives none to a walk (its toolkit makes each on demand); a node
    // beside it is still described.
    const qint64 cells = std::numeric_limits<qint32>::max();
    auto box = std::make_shared<FakeProbeNode>();
    auto sheet = box->addChild(QStringLiteral("AXTable"));
    sheet->countedChildren = cells;
    box->addChild(QStringLiteral("AXStaticText"));
    const BoxProbe::NodeShapes down = BoxProbe::descendants(*box);
    ASSERT_EQ(down.shapes.size(), 2);
    EXPECT_EQ(down.shapes.first().childCount, cells);
    EXPECT_EQ(sheet->childReads, 1) << "the first child that is not given ends the reading";
    EXPECT_EQ(down.skipped, cells);
}

TEST(ElementFacts, KnowsAQuotedBlock)
{
    const auto dom = [](QStringList classes) {
        return ProbeDOM::make(classes, std::nullopt, std::nullopt, std::nullopt);
    };
    EXPECT_TRUE(BoxProbe::quoteLike(dom({}), QStringLiteral("Quote")));
    EXPECT_TRUE(BoxProbe::quoteLike(dom({QStringLiteral("GMAIL_QUOTE")}), std::nullopt));
    EXPECT_FALSE(BoxProbe::quoteLike(dom({QStringLiteral("gmail_signature")}), std::nullopt));
    EXPECT_FALSE(BoxProbe::quoteLike(dom({}), QStringLiteral("quoted text")));
}
