/*
 * Describes a focused box and the accessibility nodes around it by names, lengths and flags.
 * element reads the box and its own node, while ancestors and descendants walk outwards and turn
 * each node they keep into a shape through describe. Both walks are bounded by the constants in
 * the header, and the read budget there depends on how many calls describe makes. describe passes
 * the DOM facts it has just built to quoteLike, so those must come first.
 */
#include "probe/ElementFacts.h"

#include "capture/BoxField.h"
#include "probe/BoxProbe.h"
#include "probe/ProbeNode.h"
#include "words/Characters.h"

#include <deque>
#include <vector>

namespace mendra::BoxProbe {
namespace {

std::optional<QString> textOf(const AttributeRead& read)
{
    return read.kind() == AttributeRead::Kind::value ? std::optional<QString>(read.text()) : std::nullopt;
}

// One node's shape; its child count (read first) tells the walk how many children it may go on with.
ProbeNodeShape describe(ProbeNode& node, qint64 level, std::optional<qint64> parent)
{
    ProbeNodeShape shape;
    // Seven reads are made of the node here, from childCount to titleLength, and shapeReads stands
    // for them. Another read means raising that constant too, because maxTreeReads is computed
    // from it.
    shape.childCount = node.childCount();
    const std::optional<QString> role = node.role();
    const std::optional<QString> roleDescription = node.roleDescription();
    shape.level = level;
    shape.parent = parent;
    const std::optional<QStringList> classes = node.domClassList();
    // The last argument says that the identifier was not asked for, so hasIdentifier stays absent
    // in tree shapes, unlike in element.
    shape.dom = ProbeDOM::make(classes, role, roleDescription, std::nullopt);
    shape.role = ProbeMarkup::axName(role);
    shape.subrole = ProbeMarkup::axName(node.subrole());
    shape.valueLength = node.valueLength();
    shape.titleLength = node.titleLength();
    shape.quoteLike = quoteLike(shape.dom, roleDescription);
    return shape;
}

} // namespace

ProbeElement element(BoxField& box, ProbeNode* node, const std::optional<TextSpan>& caret,
                     const std::optional<QString>& value)
{
    ProbeElement e;
    const std::optional<QStringList> names = node ? node->attributeNames() : std::nullopt;
    // Each asked attribute gets an entry even when the names could not be read. All are then
    // false, and attributeNamesReadable tells that case from a real lack of support.
    for (const QString& asked : attributesAsked())
        e.supports.insert(asked, names && names->contains(asked));
    e.role = ProbeMarkup::axName(textOf(box.role()));
    e.subrole = ProbeMarkup::axName(textOf(box.subrole()));
    if (node) {
        e.valueSettable = node->isSettable(QStringLiteral("AXValue"));
        e.selectedTextSettable = node->isSettable(QStringLiteral("AXSelectedText"));
    }
    e.numberOfCharacters = box.characterCount();
    if (value) {
        e.valueLengthUTF16 = value->size();
        e.valueLengthCharacters = Characters::count(*value);
    }
    e.selectedRangeReadable = caret.has_value();
    if (caret) {
        e.selectedRangeLocation = caret->location;
        e.selectedRangeLength = caret->length;
    }
    e.attributeNamesReadable = names.has_value();
    if (node) {
        const std::optional<QStringList> classes = node->domClassList();
        const std::optional<QString> role = node->role();
        const std::optional<QString> roleDescription = node->roleDescription();
        // The outer optional is filled even when the node has no identifier, which makes
        // hasIdentifier false instead of absent.
        const ProbeDOM::AskedIdentifier identifier(node->domIdentifier());
        e.dom = ProbeDOM::make(classes, role, roleDescription, identifier);
    }
    return e;
}

NodeShapes ancestors(ProbeNode& node)
{
    NodeShapes result;
    for (std::shared_ptr<ProbeNode> current = node.parent(); current; current = current->parent()) {
        // Checked only once a further parent is in hand, so a chain of exactly six is not marked
        // truncated. Finding the seventh costs the single extra read in maxTreeReads.
        if (result.shapes.size() == maxAncestors) {
            result.truncated = true;
            break;
        }
        // The level is taken before the append, so the nearest parent gets 1.
        result.shapes.append(describe(*current, result.shapes.size() + 1, std::nullopt));
    }
    return result;
}

// The queue holds nodes already described together with their child counts, so a count is read
// once and not again when the node's turn comes.
NodeShapes descendants(ProbeNode& node)
{
    struct Entry {
        ProbeNode* node = nullptr;
        std::optional<qint64> count; // its children
        qint64 level = 0;
        std::optional<qint64> index; // its shape; none for the box
    };
    NodeShapes result;
    // Queue entries hold bare pointers, so the shared pointers must stay here until the walk ends.
    // The box itself belongs to the caller.
    std::vector<std::shared_ptr<ProbeNode>> described; // the nodes the queue points to
    std::deque<Entry> queue;
    queue.push_back({&node, node.childCount(), 0, std::nullopt});
    while (!queue.empty()) {
        const Entry entry = queue.front();
        queue.pop_front();
        const qint64 count = entry.count.value_or(0);
        if (count <= 0)
            continue;
        if (entry.level >= deepestDescendantLevel) {
            // Children below the deepest level exist: say so without reading them.
            result.truncated = true;
            result.skipped += count;
            continue;
        }
        for (qint64 i = 0; i < count; ++i) {
            // The break leaves only this parent. Nodes still queued are popped as before and add
            // their counts to skipped without a child being read. A box with 100 children gives 60
            // shapes and 40 skipped, and each described child with 3 children adds 3 more.
            if (result.shapes.size() == maxDescendants) {
                result.truncated = true;
                result.skipped += count - i;
                break;
            }
            std::shared_ptr<ProbeNode> kid = entry.node->child(i);
            // With a count of 5 and nothing at index 2, skipped grows by 3. truncated is not set
            // here.
            if (!kid) {
                // The rest are not asked: a node that gives none of a count in the millions would hold the walk
                // for as many reads.
                result.skipped += count - i;
                break;
            }
            result.shapes.append(describe(*kid, entry.level + 1, entry.index));
            // The index of the shape just appended becomes the parent of this node's own children.
            // The box's children carry no parent, as the box has no shape.
            queue.push_back({kid.get(), result.shapes.last().childCount, entry.level + 1,
                             qint64(result.shapes.size() - 1)});
            described.push_back(std::move(kid));
        }
    }
    return result;
}

bool quoteLike(const ProbeDOM& dom, const std::optional<QString>& roleDescription)
{
    // Only the whole word counts here. A role description of "blockquote" is caught below instead,
    // because ProbeDOM::matched turns it into a marker.
    if (roleDescription && Characters::lowercased(*roleDescription) == QLatin1String("quote"))
        return true;
    for (const QString& marker : dom.markers)
        if (ProbeDOM::quoting().contains(marker))
            return true;
    return false;
}

} // namespace mendra::BoxProbe
