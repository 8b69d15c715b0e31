#pragma once
#include <QtGlobal>

namespace mendra {

// The desktop's side of asking for accessibility access. Held by pointer; GUI thread only.
class PermissionAPI {
public:
    PermissionAPI() = default;
    virtual ~PermissionAPI() = default;
    Q_DISABLE_COPY_MOVE(PermissionAPI)

    // Asks the desktop for access, showing its own prompt where it has one; the answer is not used.
    virtual void prompt() = 0;
    // Opens the desktop's accessibility settings, when it has a place for them.
    virtual void openPane() = 0;
};

} // namespace mendra
