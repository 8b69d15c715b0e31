#pragma once
#include "probe/ProbeNode.h"

#include <QHash>

#include <memory>

namespace mendra::fakes {

// A node of a scripted accessibility tree. `kids` are handed out as they are; addChild() also sets each child's
// parent (held weakly, as a real tree's parent link does not keep it alive). Every read counts in `reads`, which
// the node's children share with it.
class FakeProbeNode final : public ProbeNode, public std::enable_shared_from_this<FakeProbeNode> {
public:
    std::optional<QString> role() override { return read(roleName); }
    std::optional<QString> subrole() override { return read(subroleName); }
    std::optional<QString> roleDescription() override { return read(description); }
    std::optional<QStringList> domClassList() override { return read(classes); }
    std::optional<QString> domIdentifier() override { return read(identifier); }
    std::optional<qint64> valueLength() override
    {
        return read(value ? std::optional<qint64>(value->size()) : std::nullopt);
    }
    std::optional<qint64> titleLength() override
    {
        return read(title ? std::optional<qint64>(title->size()) : std::nullopt);
    }
    std::optional<QStringList> attributeNames() override { return read(attributes); }
    std::optional<bool> isSettable(const QString& attribute) override
    {
        const auto found = settable.constFind(attribute);
        return read(found == settable.cend() ? std::nullopt : std::optional<bool>(*found));
    }
    std::shared_ptr<ProbeNode> parent() override { return read(parentNode.lock()); }
    std::optional<qint64> childCount() override
    {
        return read(childrenReadable ? std::optional<qint64>(countedChildren.value_or(qint64(kids.size())))
                                     : std::nullopt);
    }
    std::shared_ptr<ProbeNode> child(qint64 index) override
    {
        ++childReads;
        if (!childrenReadable || index < 0 || index >= qint64(kids.size()))
            return read(std::shared_ptr<ProbeNode>());
        return read(std::shared_ptr<ProbeNode>(kids[size_t(index)]));
    }

    // Makes a child of this node and gives it back.
    std::shared_ptr<FakeProbeNode> addChild(std::optional<QString> childRole = QStringLiteral("AXGroup"))
    {
        auto child = std::make_shared<FakeProbeNode>();
        child->roleName = std::move(childRole);
        child->parentNode = weak_from_this();
        child->reads = reads;
        kids.push_back(child);
        return child;
    }

    std::optional<QString> roleName = QStringLiteral("AXTextArea");
    std::optional<QString> subroleName;
    std::optional<QString> description;
    std::optional<QStringList> classes;
    std::optional<QString> identifier;
    std::optional<QString> value; // the node's value, of which only the length is given out
    std::optional<QString> title; // the node's title, likewise
    std::optional<QStringList> attributes;
    QHash<QString, bool> settable;
    std::weak_ptr<ProbeNode> parentNode;
    std::vector<std::shared_ptr<FakeProbeNode>> kids;
    bool childrenReadable = true;
    // A count told in place of the kids' (a node that makes its children on demand, and gives none to a walk).
    std::optional<qint64> countedChildren;
    int childReads = 0;                               // children asked for, one by one
    std::shared_ptr<int> reads = std::make_shared<int>(0); // reads of this node and of the tree below it

private:
    template<typename T>
    T read(T answer)
    {
        ++*reads;
        return answer;
    }
};

} // namespace mendra::fakes
