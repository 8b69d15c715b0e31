#pragma once
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace mendra {

// One node of an application's accessibility tree as the probe reads it. Every read answers nothing when the
// attribute is missing or cannot be read. Held by pointer; GUI thread only.
class ProbeNode {
public:
    ProbeNode() = default;
    virtual ~ProbeNode() = default;
    ProbeNode(const ProbeNode&) = delete;
    ProbeNode& operator=(const ProbeNode&) = delete;

    using Children = std::vector<std::shared_ptr<ProbeNode>>;

    virtual std::optional<QString> role() = 0;
    virtual std::optional<QString> subrole() = 0;
    virtual std::optional<QString> roleDescription() = 0;
    // The DOM class names, web content only.
    virtual std::optional<QStringList> domClassList() = 0;
    virtual std::optional<QString> domIdentifier() = 0;
    // The UTF-16 length of the node's value, when the value is a string.
    virtual std::optional<qint64> valueLength() = 0;
    // The UTF-16 length of the node's title, when the title is a string.
    virtual std::optional<qint64> titleLength() = 0;
    // The names of every attribute the node offers.
    virtual std::optional<QStringList> attributeNames() = 0;
    virtual std::optional<bool> isSettable(const QString& attribute) = 0;
    virtual std::shared_ptr<ProbeNode> parent() = 0;
    // In the tree's order.
    virtual std::optional<Children> children() = 0;
};

} // namespace mendra
