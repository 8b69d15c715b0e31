// What a walk over another program's accessible tree costs that program: a scripted tree counts every read.
#include "accessibility/AtspiTreeWalk.h"

#include "fakes/FakeAccessibleTree.h"

#include <gtest/gtest.h>

#include <atspi/atspi.h>

using namespace mendra;
using mendra::fakes::FakeAccessibleNode;

namespace {

using Walk = AtspiTreeWalk<FakeAccessibleNode, bool>;

const AtspiWalkLimits searchLike{.nodes = 2000, .depth = 64, .ms = 60000};

// The focused nodes a walk from `root` reaches, in the order it reaches them.
std::vector<FakeAccessibleNode> focusedUnder(const FakeAccessibleNode& root, Walk& walk)
{
    std::vector<FakeAccessibleNode> found;
    walk.walk(root, true, [&found](const FakeAccessibleNode& node, int, const AtspiElement::Look& look, bool&) {
        if (look.states->has(ATSPI_STATE_FOCUSED))
            found.push_back(node);
        return Walk::Next::below;
    });
    return found;
}

// A window as a sheet program shows one: a toolbar of a few buttons, a sheet that counts millions of cells, and
// a focused text box beside it.
struct Window {
    FakeAccessibleNode frame = FakeAccessibleNode::root();
    FakeAccessibleNode sheet;
    FakeAccessibleNode box;
};

} // namespace

TEST(AtspiTreeWalk, NeverGoesBelowANodeThatManagesItsDescendantsNorOneWithTooManyChildren)
{
    // A sheet's rows x columns, as its toolkit counts them: past the 32 bits the bus carries.
    const qint64 sheetCells = G_MAXINT;
    const struct {
        const char* name;
        bool manages;        // the big node manages its descendants
        bool atRoot;         // the big node is the walk's first node
        qint64 children;     // the big node's children, all leaves
        bool boxReachable;   // a focused box lies outside the big node
    } cases[] = {
        {"a sheet deep in the window", true, false, sheetCells, true},
        {"a sheet as the first node", true, true, sheetCells, false},
        {"a table of a few cells that manages them", true, false, 3, true},
        {"a list of a hundred thousand children", false, false, 100000, true},
        {"a first node of a hundred thousand children", false, true, 100000, false},
        {"a list just over the children a walk may read", false, false, AtspiWalkLimits::childLimit + 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        const auto toolbar = w.frame.add(ATSPI_ROLE_TOOL_BAR);
        for (int i = 0; i < 5; ++i)
            toolbar.add(ATSPI_ROLE_PUSH_BUTTON);
        const auto panel = w.frame.add(ATSPI_ROLE_PANEL);
        w.sheet = c.atRoot ? w.frame : panel.add(ATSPI_ROLE_TABLE);
        if (c.manages)
            w.sheet.set(ATSPI_STATE_MANAGES_DESCENDANTS);
        if (c.children > 200000) {
            w.sheet.countChildren(c.children);
            w.sheet.add(ATSPI_ROLE_TABLE_CELL).set(ATSPI_STATE_FOCUSED); // the cell a walk must not reach
        } else {
            w.sheet.addMany(c.children - 1);
            w.sheet.add(ATSPI_ROLE_TABLE_CELL).set(ATSPI_STATE_FOCUSED);
        }
        w.box = w.frame.add(ATSPI_ROLE_ENTRY);
        w.box.set(ATSPI_STATE_FOCUSED).set(ATSPI_STATE_EDITABLE);

        Walk walk(searchLike);
        const auto found = focusedUnder(w.frame, walk);
        EXPECT_EQ(w.sheet.childReads(), 0) << "no child of the big node is asked for";
        if (c.manages) {
            EXPECT_EQ(w.sheet.counts(), 0) << "nor are its children counted";
        }
        EXPECT_TRUE(walk.cut()) << "the walk says it left nodes out";
        ASSERT_EQ(found.size(), c.boxReachable ? 1U : 0U);
        if (c.boxReachable) {
            EXPECT_EQ(found.front(), w.box);
        }
        EXPECT_LE(w.frame.calls()->total(), 40) << "the window's few nodes and nothing more";
    }
}

TEST(AtspiTreeWalk, ATreeLargerThanItsBudgetCostsTheBudgetAndNoMore)
{
    // Forty lists of forty items of forty labels each: 65 641 nodes, no node over the cap.
    const auto frame = FakeAccessibleNode::root();
    for (int i = 0; i < 40; ++i) {
        const auto list = frame.add(ATSPI_ROLE_LIST);
        for (int j = 0; j < 40; ++j)
            list.add(ATSPI_ROLE_LIST_ITEM).addMany(40, ATSPI_ROLE_LABEL);
    }
    for (const auto order : {AtspiWalkLimits::Order::depthFirst, AtspiWalkLimits::Order::breadthFirst}) {
        SCOPED_TRACE(order == AtspiWalkLimits::Order::depthFirst ? "depth first" : "breadth first");
        *frame.calls() = {};
        AtspiWalkLimits limits = searchLike;
        limits.order = order;
        Walk walk(limits);
        focusedUnder(frame, walk);
        const auto& calls = *frame.calls();
        EXPECT_EQ(calls.looks, limits.nodes);
        EXPECT_LE(calls.counts, limits.nodes);
        EXPECT_LE(calls.childReads, 2 * limits.nodes);
        EXPECT_TRUE(walk.cut());
        EXPECT_EQ(walk.looks(), calls.looks);
    }
}

TEST(AtspiTreeWalk, FindsAFocusedBoxWhereverTheWalkMayGo)
{
    // Deep down a chain of panels, past a wide list and a sheet, in both orders.
    const auto frame = FakeAccessibleNode::root();
    frame.add(ATSPI_ROLE_LIST).addMany(100000, ATSPI_ROLE_LIST_ITEM);
    const auto sheet = frame.add(ATSPI_ROLE_TABLE);
    sheet.set(ATSPI_STATE_MANAGES_DESCENDANTS).countChildren(G_MAXINT);
    FakeAccessibleNode panel = frame.add(ATSPI_ROLE_PANEL);
    for (int i = 0; i < 60; ++i) {
        panel.addMany(3, ATSPI_ROLE_LABEL);
        panel = panel.add(ATSPI_ROLE_PANEL);
    }
    const auto box = panel.add(ATSPI_ROLE_TEXT);
    box.set(ATSPI_STATE_FOCUSED);
    for (const auto order : {AtspiWalkLimits::Order::depthFirst, AtspiWalkLimits::Order::breadthFirst}) {
        AtspiWalkLimits limits = searchLike;
        limits.order = order;
        Walk walk(limits);
        const auto found = focusedUnder(frame, walk);
        ASSERT_EQ(found.size(), 1U);
        EXPECT_EQ(found.front(), box);
        EXPECT_FALSE(walk.stopped());
    }
    EXPECT_EQ(sheet.counts(), 0);
    EXPECT_EQ(sheet.childReads(), 0);
}

TEST(AtspiTreeWalk, StopsAskingANodeWhoseChildrenDoNotAnswer)
{
    // A node counting fifty children that gives three: the fourth read, as none, ends its reading.
    const auto frame = FakeAccessibleNode::root();
    const auto changing = frame.add(ATSPI_ROLE_PANEL);
    changing.addMany(3, ATSPI_ROLE_LABEL);
    changing.countChildren(50);
    // A node whose look goes unanswered: nothing under it is asked.
    const auto busy = frame.add(ATSPI_ROLE_PANEL);
    busy.addMany(5, ATSPI_ROLE_LABEL);
    busy.silence();

    Walk walk(searchLike);
    focusedUnder(frame, walk);
    EXPECT_EQ(changing.childReads(), 4);
    EXPECT_EQ(busy.counts(), 0);
    EXPECT_EQ(busy.childReads(), 0);
}

TEST(AtspiTreeWalk, HandsTheVisitsOrderDepthAndCarryAsAsked)
{
    // frame { a { a1, a2 }, b { b1 } }, b hidden: what is below it is passed over.
    const auto frame = FakeAccessibleNode::root();
    const auto a = frame.add(ATSPI_ROLE_PANEL);
    const auto a1 = a.add(ATSPI_ROLE_LABEL);
    const auto a2 = a.add(ATSPI_ROLE_LABEL);
    const auto b = frame.add(ATSPI_ROLE_PANEL);
    b.set(ATSPI_STATE_SHOWING, false);
    const auto b1 = b.add(ATSPI_ROLE_LABEL);
    const auto b2 = b.add(ATSPI_ROLE_LABEL);
    const struct {
        AtspiWalkLimits::Order order;
        int depth;
        std::vector<FakeAccessibleNode> visits;
    } cases[] = {
        {AtspiWalkLimits::Order::depthFirst, 64, {frame, a, a1, a2, b, b1, b2}},
        {AtspiWalkLimits::Order::breadthFirst, 64, {frame, a, b, a1, a2, b1, b2}},
        {AtspiWalkLimits::Order::breadthFirst, 1, {frame, a, b}},
    };
    for (const auto& c : cases) {
        AtspiWalkLimits limits = searchLike;
        limits.order = c.order;
        limits.depth = c.depth;
        limits.lookParts = AtspiElement::lookRole;
        Walk walk(limits);
        std::vector<FakeAccessibleNode> visits;
        std::vector<bool> showing;
        walk.walk(frame, true, [&](const FakeAccessibleNode& node, int depth, const AtspiElement::Look& look,
                                   bool& carry) {
            EXPECT_TRUE(look.role);
            EXPECT_EQ(depth, node == frame ? 0 : (node == a || node == b) ? 1 : 2);
            carry = carry && look.states->has(ATSPI_STATE_SHOWING);
            visits.push_back(node);
            showing.push_back(carry);
            return Walk::Next::below;
        });
        EXPECT_TRUE(visits == c.visits);
        for (size_t i = 0; i < visits.size(); ++i)
            EXPECT_EQ(showing[i], !(visits[i] == b || visits[i] == b1 || visits[i] == b2));
    }

    // A visit that ends the walk ends it: nothing more is asked.
    *frame.calls() = {};
    Walk walk(searchLike);
    walk.walk(frame, true, [&a](const FakeAccessibleNode& node, int, const AtspiElement::Look&, bool&) {
        return node == a ? Walk::Next::stop : Walk::Next::below;
    });
    EXPECT_TRUE(walk.stopped());
    EXPECT_EQ(frame.calls()->looks, 2);
    EXPECT_EQ(frame.calls()->counts, 1) << "the first node's children only";
}
