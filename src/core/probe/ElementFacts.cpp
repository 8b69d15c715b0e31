#include "probe/ElementFacts.h"

#include "capture/BoxField.h"
#include "probe/BoxProbe.h"
#include "probe/ProbeNode.h"
#include "words/Characters.h"

#include <deque>

namespace mendra::BoxProbe {
namespace {

std::optional<QString> textOf(const AttributeRead& read)
{
    return read.kind() == AttributeRead::Kind::value ? std::optional<QString>(read.text()) : std::nullopt;
}

// One node's shape, with its children (read first) for the walk to go on with.
struct Described {
    ProbeNodeShape shape;
    std::optional<ProbeNode::Children> children;
};

Described describe(ProbeNode& node, qint64 level, std::optional<qint64> parent)
{
    Described d;
    d.children = node.children();
    const std::optional<QString> role = node.role();
    const std::optional<QString> roleDescription = node.roleDescription();
    d.shape.level = level;
    d.shape.parent = parent;
    const std::optional<QStringList> classes = node.domClassList();
    d.shape.dom = ProbeDOM::make(classes, role, roleDescription, std::nullopt);
    d.shape.role = ProbeMarkup::axName(role);
    d.shape.subrole = ProbeMarkup::axName(node.subrole());
    d.shape.valueLength = node.valueLength();
    d.shape.titleLength = node.titleLength();
    if (d.children)
        d.shape.childCount = qint64(d.children->size());
    d.shape.quoteLike = quoteLike(d.shape.dom, roleDescription);
    return d;
}

} // namespace

ProbeElement element(BoxField& box, ProbeNode* node, const std::optional<TextSpan>& caret,
                     const std::optional<QString>& value)
{
    ProbeElement e;
    const std::optional<QStringList> names = node ? node->attributeNames() : std::nullopt;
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
        const ProbeDOM::AskedIdentifier identifier(node->domIdentifier());
        e.dom = ProbeDOM::make(classes, role, roleDescription, identifier);
    }
    return e;
}

NodeShapes ancestors(ProbeNode& node)
{
    NodeShapes result;
    for (std::shared_ptr<ProbeNode> current = node.parent(); current; current = current->parent()) {
        if (result.shapes.size() == maxAncestors) {
            result.truncated = true;
            break;
        }
        result.shapes.append(describe(*current, result.shapes.size() + 1, std::nullopt).shape);
    }
    return result;
}

NodeShapes descendants(ProbeNode& node)
{
    struct Entry {
        std::optional<ProbeNode::Children> kids;
        qint64 level = 0;
        std::optional<qint64> index; // the shape of the node whose children these are; none for the box
    };
    NodeShapes result;
    std::deque<Entry> queue;
    queue.push_back({node.children(), 0, std::nullopt});
    while (!queue.empty()) {
        Entry entry = std::move(queue.front());
        queue.pop_front();
        if (!entry.kids || entry.kids->empty())
            continue;
        if (entry.level >= deepestDescendantLevel) {
            // Children below the deepest level exist: say so without describing them.
            result.truncated = true;
            continue;
        }
        for (const std::shared_ptr<ProbeNode>& kid : *entry.kids) {
            if (result.shapes.size() == maxDescendants) {
                result.truncated = true;
                break;
            }
            Described d = describe(*kid, entry.level + 1, entry.index);
            result.shapes.append(d.shape);
            queue.push_back({std::move(d.children), entry.level + 1, qint64(result.shapes.size() - 1)});
        }
    }
    return result;
}

bool quoteLike(const ProbeDOM& dom, const std::optional<QString>& roleDescription)
{
    if (roleDescription && Characters::lowercased(*roleDescription) == QLatin1String("quote"))
        return true;
    for (const QString& marker : dom.markers)
        if (ProbeDOM::quoting().contains(marker))
            return true;
    return false;
}

} // namespace mendra::BoxProbe
