#pragma once
#include "fix/ElementKey.h"

#include <QHashFunctions>
#include <QtGlobal>

namespace mendra {

// The focused element of a process, as a clipboard route remembers it.
struct FocusIdentity {
    qint32 pid = 0;
    ElementKey element;

    bool operator==(const FocusIdentity&) const = default;
};

inline size_t qHash(const FocusIdentity& identity, size_t seed = 0)
{
    return qHashMulti(seed, identity.pid, identity.element);
}

} // namespace mendra
