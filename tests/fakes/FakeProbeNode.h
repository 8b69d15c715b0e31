#pragma once
#include "probe/ProbeNode.h"

#include <QHash>

#include <memory>

namespace mendra::fakes {

// A node of a scripted accessibility tree. `children` are handed out as they are; adopt() also sets each child's
// parent (held weakly, as a real tree's parent link does not keep it alive).
class FakeProbeNode final : public ProbeNode, public std::enable_shared_from_this<FakeProbeNode> {
public:
    std::optional<QString> role() override { return roleName; }
    std::optional<QString> subrole() override { return subroleName; }
    std::optional<QString> roleDescription() override { return description; }
    std::optional<QStringList> domClassList() override { return classes; }
    std::optional<QString> domIdentifier() override { return identifier; }
    std::optional<qint64> valueLength() override { return value ? std::optional<qint64>(value->size()) : std::nullopt; }
    std::optional<qint64> titleLength() override { return title ? std::optional<qint64>(title->size()) : std::nullopt; }
    std::optional<QStringList> attributeNames() override { return attributes; }
    std::optional<bool> isSettable(const QString& attribute) override
    {
        const auto found = settable.constFind(attribute);
        return found == settable.cend() ? std::nullopt : std::optional<bool>(*found);
    }
    std::shared_ptr<ProbeNode> parent() override { return parentNode.lock(); }
    std::optional<Children> children() override
    {
        ++childReads;
        if (!childrenReadable)
            return std::nullopt;
        return Children(kids.begin(), kids.end());
    }

    // Makes a child of this node and gives it back.
    std::shared_ptr<FakeProbeNode> addChild(std::optional<QString> childRole = QStringLiteral("AXGroup"))
    {
        auto child = std::make_shared<FakeProbeNode>();
        child->roleName = std::move(childRole);
        child->parentNode = weak_from_this();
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
    int childReads = 0;
};

} // namespace mendra::fakes
