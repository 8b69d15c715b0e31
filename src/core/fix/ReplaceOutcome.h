#pragma once
#include "fix/TextSpan.h"

#include <QString>

namespace mendra {

// How an in-place write ended: read back from the box at a span, or made but not confirmed.
class ReplaceOutcome {
public:
    enum class Kind { confirmed, unconfirmed };

    static ReplaceOutcome confirmed(TextSpan range) { return {Kind::confirmed, range}; }
    static ReplaceOutcome unconfirmed() { return {Kind::unconfirmed, {}}; }

    Kind kind() const { return kind_; }
    // Where the fix was read back; an empty span when unconfirmed.
    TextSpan range() const { return range_; }

    // "confirmed(location: 0, length: 5)" or "unconfirmed".
    QString toString() const;

    bool operator==(const ReplaceOutcome&) const = default;

private:
    ReplaceOutcome(Kind kind, TextSpan range) : kind_(kind), range_(range) {}
    Kind kind_;
    TextSpan range_;
};

} // namespace mendra
