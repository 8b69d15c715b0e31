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

// Shapes of a tree walk, and whether the walk stopped before the tree did.
struct NodeShapes {
    QList<ProbeNodeShape> shapes;
    bool truncated = false;
};

// The box's facts: role and subrole from the box, settable attributes, DOM facts and the attribute list from its
// node, lengths of `value`, and the caret.
ProbeElement element(BoxField& box, ProbeNode* node, const std::optional<TextSpan>& caret,
                     const std::optional<QString>& value);
// The parent chain, nearest first, at most maxAncestors.
NodeShapes ancestors(ProbeNode& node);
// The descendants breadth first, levels 1 to 4, at most maxDescendants.
NodeShapes descendants(ProbeNode& node);
// A node that looks like a quoted block, by its role description or its DOM markers.
bool quoteLike(const ProbeDOM& dom, const std::optional<QString>& roleDescription);

} // namespace BoxProbe
} // namespace mendra
