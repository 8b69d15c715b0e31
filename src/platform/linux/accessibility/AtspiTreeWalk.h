#pragma once
#include "accessibility/AtspiElement.h"

#include <QElapsedTimer>

#include <deque>
#include <functional>
#include <optional>
#include <utility>

namespace mendra {

// A walk over part of another program's accessible tree that costs that program a bounded amount whatever the
// size of its tree. Each node visited costs it one look (its states, with its role when asked for: one round
// trip), and going below a node one ChildCount and one GetChildAtIndex per child, read one at a time. The walk
// never goes below a node that manages its descendants (tables, sheets, long lists and trees, whose toolkit makes
// a child only when asked for it, rows x columns of them), at any depth, the first node included, nor below one
// that counts more than `children`: reading those one by one costs more than a walk may spend, and what they hold
// is content (cells, rows, paragraphs) whose focus the toolkit announces by events. It stops after `nodes` looks,
// at `depth` below its first node, or after `ms`. A child that cannot be read, or reads as none, ends the reading
// of its node's children: the program is busy or its children changed, and asking on piles work on it. So one
// walk costs at most `nodes` looks, `nodes` counts and 2 x `nodes` child reads.
//
// `Node` is AtspiElement or a stand-in with the same reads: look(parts), childCount() and childAt(index).
// `Carry` is what a node hands down to its children (e.g. whether every node above is showing). GUI thread only.
struct AtspiWalkLimits {
    enum class Order { depthFirst, breadthFirst };
    // A window's controls, toolbars and menus stay well below this many children (menus hold a few dozen items);
    // a node with more is a list of content. Its children read one by one would cost as much as a sixteenth of
    // the focus search's budget.
    static constexpr qint64 childLimit = 128;

    int nodes = 0;
    int depth = 0;
    int ms = 0;
    Order order = Order::depthFirst;
    qint64 children = childLimit;
    // What is looked at on every node besides its states (AtspiElement::LookPart).
    int lookParts = 0;

    // Whether a walk may go below a node with these states: never below one that manages its descendants.
    static bool mayGoBelow(const AtspiStates& states);
    // Whether a walk may read the children of a node that counts `count` of them.
    bool mayReadChildren(qint64 count) const { return count >= 0 && count <= children; }
};

template <typename Node, typename Carry = bool>
class AtspiTreeWalk {
public:
    // What the walk does after a node: goes below it, passes over what is below it, or ends.
    enum class Next { below, over, stop };
    // Called on each node that answered its look (with its states): its depth from the first node (0) and the
    // carry of its parent, which it may change for its own children.
    using Visit = std::function<Next(const Node& node, int depth, const AtspiElement::Look& look, Carry& carry)>;

    explicit AtspiTreeWalk(AtspiWalkLimits limits) : limits_(limits) { clock_.start(); }

    // Walks from `root` (depth 0). Several roots share one budget.
    void walk(const Node& root, Carry carry, const Visit& visit)
    {
        std::deque<Pending> pending;
        enter(root, 0, std::move(carry), visit, pending);
        while (!pending.empty() && !ended()) {
            Pending& from = limits_.order == AtspiWalkLimits::Order::depthFirst ? pending.back() : pending.front();
            if (from.next >= from.count) {
                if (limits_.order == AtspiWalkLimits::Order::depthFirst)
                    pending.pop_back();
                else
                    pending.pop_front();
                continue;
            }
            ++childReads_;
            std::optional<Node> child = from.node.childAt(from.next++);
            if (!child || !*child) {
                from.next = from.count;
                continue;
            }
            // `from` may move when an entry is added.
            const int depth = from.depth + 1;
            Carry carry = from.carry;
            enter(*child, depth, std::move(carry), visit, pending);
        }
    }

    // The looks asked so far, of every walk of this one.
    int looks() const { return looks_; }
    int childCounts() const { return childCounts_; }
    int childReads() const { return childReads_; }
    // Whether a visit ended the walk.
    bool stopped() const { return stopped_; }
    // Whether the walk left nodes out for its limits: its budget spent, or a node not gone below for its size or
    // because it manages its descendants. A search that found nothing then may not say there is nothing.
    bool cut() const { return cut_; }

private:
    struct Pending {
        Node node;
        int depth = 0;
        Carry carry;
        qint64 next = 0;
        qint64 count = 0;
    };

    bool ended()
    {
        if (stopped_)
            return true;
        if (looks_ >= limits_.nodes || clock_.hasExpired(limits_.ms)) {
            cut_ = true;
            return true;
        }
        return false;
    }

    void enter(const Node& node, int depth, Carry carry, const Visit& visit, std::deque<Pending>& pending)
    {
        if (ended())
            return;
        ++looks_;
        const AtspiElement::Look look = node.look(AtspiElement::lookStates | limits_.lookParts);
        if (!look.states)
            return;
        const Next next = visit(node, depth, look, carry);
        if (next == Next::stop) {
            stopped_ = true;
            return;
        }
        if (next == Next::over)
            return;
        if (depth >= limits_.depth || !AtspiWalkLimits::mayGoBelow(*look.states)) {
            cut_ = true;
            return;
        }
        ++childCounts_;
        const std::optional<qint64> count = node.childCount();
        if (!count || *count <= 0)
            return;
        if (!limits_.mayReadChildren(*count)) {
            cut_ = true;
            return;
        }
        pending.push_back({node, depth, std::move(carry), 0, *count});
    }

    const AtspiWalkLimits limits_;
    QElapsedTimer clock_;
    int looks_ = 0;
    int childCounts_ = 0;
    int childReads_ = 0;
    bool stopped_ = false;
    bool cut_ = false;
};

} // namespace mendra
