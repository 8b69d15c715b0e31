#pragma once
#include <QStringList>

namespace mendra {

// The programs open now whose text cannot be read until they are restarted: those that started before
// accessibility came on. Named as the desktop names their windows' class. GUI thread only.
class UnreadablePrograms {
public:
    virtual ~UnreadablePrograms() = default;
    virtual QStringList names() = 0;
};

} // namespace mendra
