#pragma once
#include "fix/TextSpan.h"
#include "probe/ProbeReport.h"

#include <memory>
#include <optional>

namespace mendra {

class BoxField;
class ProbeNode;

// The focused box and the accessibility tree around it, described without any of their text.
namespace BoxProbe {

inline constexpr int maxAncestors = 6;
inline constexpr int maxDescendants = 60;
inline constexpr int deepestDescendantLevel = 4;

// What the walks cost the probed application, in reads (one call each, the GUI thread waiting on every one). A
// node's shape takes shapeReads, its child count among them; its children are then read one at a time, and only
// as many as the walk still has room for: never more than maxDescendants of one node. So a page of thousands of
// nodes costs the two walks no more than one of a hundred: at most maxTreeReads together.
inline constexpr int shapeReads = 7;
inline constexpr int maxTreeReads = (maxAncestors * (1 + shapeReads) + 1) + (1 + maxDescendants * (1 + shapeReads));

// Shapes of a tree walk, and whether the walk stopped before the tree did.
struct NodeShapes {
    QList<ProbeNodeShape> shapes;
    bool truncated = false;
    // Children that the walk counted and did not describe: past the cap, below the deepest level, or unreadable.
    // What lies under them is not counted.
    qint64 skipped = 0;
};

// The box's facts: role and subrole from the box, settable attributes, DOM facts and the attribute list from its
// node, lengths of `value`, and the caret.
ProbeElement element(BoxField& box, ProbeNode* node, const std::optional<TextSpan>& caret,
                     const std::optional<QString>& value);
// The parent chain, nearest first, at most maxAncestors.
NodeShapes ancestors(ProbeNode& node);
// The descendants breadth first, levels 1 to 4, at most maxDescendants, with the children left out counted.
NodeShapes descendants(ProbeNode& node);
// A node that looks like a quoted block, by its role description or its DOM markers.
bool quoteLike(const ProbeDOM& dom, const std::optional<QString>& roleDescription);

} // namespace BoxProbe
} // namespace mendra
