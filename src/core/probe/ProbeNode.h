#pragma once
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace mendra {

// One node of an application's accessibility tree as the probe reads it. Every read answers nothing when the
// attribute is missing or cannot be read. Held by pointer; GUI thread only.
class ProbeNode {
public:
    ProbeNode() = default;
    virtual ~ProbeNode() = default;
    ProbeNode(const ProbeNode&) = delete;
    ProbeNode& operator=(const ProbeNode&) = delete;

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
    // How many children the node has, in one read; children are then read one at a time, as far as a walk needs.
    virtual std::optional<qint64> childCount() = 0;
    // The child at `index` (from 0, in the tree's order); nothing when it cannot be read.
    virtual std::shared_ptr<ProbeNode> child(qint64 index) = 0;
};

} // namespace mendra
