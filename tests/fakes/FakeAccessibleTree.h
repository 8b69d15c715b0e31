#pragma once
#include "accessibility/AtspiElement.h"

#include <atspi/atspi.h>

#include <memory>
#include <optional>
#include <vector>

namespace mendra::fakes {

// A node of a scripted accessible tree, held by handle as AtspiElement holds an accessible: copies are the same
// node. It answers the reads a tree walk makes (look, childCount, childAt), each counted in `calls`, which every
// node of one tree shares: what the walk cost the program that answers it.
class FakeAccessibleNode {
public:
    struct Calls {
        int looks = 0;
        int counts = 0;
        int childReads = 0;
        int total() const { return looks + counts + childReads; }
    };

    FakeAccessibleNode() = default; // no node, as an empty element
    // A root, showing and visible.
    static FakeAccessibleNode root(int role = ATSPI_ROLE_FRAME)
    {
        FakeAccessibleNode node(std::make_shared<Data>());
        node.data_->role = role;
        node.data_->calls = std::make_shared<Calls>();
        return node;
    }

    explicit operator bool() const { return bool(data_); }
    bool operator==(const FakeAccessibleNode& other) const { return data_ == other.data_; }

    // Makes a child, showing and visible, and gives it back.
    FakeAccessibleNode add(int role = ATSPI_ROLE_FILLER) const
    {
        FakeAccessibleNode child(std::make_shared<Data>());
        child.data_->role = role;
        child.data_->calls = data_->calls;
        data_->kids.push_back(child);
        return child;
    }
    // Makes `count` leaf children, showing and visible.
    void addMany(qint64 count, int role = ATSPI_ROLE_TABLE_CELL) const
    {
        data_->kids.reserve(size_t(data_->kids.size() + count));
        for (qint64 i = 0; i < count; ++i)
            add(role);
    }
    // Adds or drops a state.
    const FakeAccessibleNode& set(int state, bool on = true) const
    {
        if (on)
            data_->states |= quint64(1) << state;
        else
            data_->states &= ~(quint64(1) << state);
        return *this;
    }
    // A count told in place of the kids' (a table that makes its cells when asked: a sheet counts millions).
    void countChildren(qint64 count) const { data_->counted = count; }
    // A look that goes unanswered, as of a busy program.
    void silence() const { data_->answers = false; }
    const std::shared_ptr<Calls>& calls() const { return data_->calls; }
    int childReads() const { return data_->childReads; }
    int counts() const { return data_->counts; }

    // The reads.
    AtspiElement::Look look(int parts) const
    {
        ++data_->calls->looks;
        AtspiElement::Look look;
        if (!data_->answers)
            return look;
        if (parts & AtspiElement::lookStates)
            look.states = AtspiStates{data_->states};
        if (parts & AtspiElement::lookRole)
            look.role = data_->role;
        return look;
    }
    std::optional<qint64> childCount() const
    {
        ++data_->calls->counts;
        ++data_->counts;
        return data_->counted.value_or(qint64(data_->kids.size()));
    }
    std::optional<FakeAccessibleNode> childAt(qint64 index) const
    {
        ++data_->calls->childReads;
        ++data_->childReads;
        if (index < 0 || index >= qint64(data_->kids.size()))
            return FakeAccessibleNode();
        return data_->kids[size_t(index)];
    }

private:
    struct Data {
        int role = ATSPI_ROLE_FILLER;
        quint64 states = (quint64(1) << ATSPI_STATE_SHOWING) | (quint64(1) << ATSPI_STATE_VISIBLE);
        std::vector<FakeAccessibleNode> kids;
        std::optional<qint64> counted;
        bool answers = true;
        int counts = 0;
        int childReads = 0;
        std::shared_ptr<Calls> calls;
    };
    explicit FakeAccessibleNode(std::shared_ptr<Data> data) : data_(std::move(data)) {}

    std::shared_ptr<Data> data_;
};

} // namespace mendra::fakes
