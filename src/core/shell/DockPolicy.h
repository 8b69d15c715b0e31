#pragma once
#include "shell/AppWindowKind.h"

#include <QSet>

namespace mendra {

// Whether the application shows in the task switcher: only while one of its windows is up.
class DockPolicy {
public:
    enum Value { regular, accessory };

    constexpr DockPolicy(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // accessory when no window is up, else regular.
    static DockPolicy choose(const QSet<AppWindowKind>& visible);

private:
    Value value_;
};

} // namespace mendra
