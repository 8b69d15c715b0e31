#pragma once
#include "shell/DockPolicy.h"
#include "shell/DockWindow.h"

#include <QList>
#include <QSet>

#include <functional>

namespace mendra {

// Applies the Dock policy that the application's windows call for. The apply action compares with the policy in
// force and changes it only when it differs, so syncing often costs nothing.
class DockController {
public:
    using Windows = std::function<QList<const DockWindow*>()>;
    using Apply = std::function<void(DockPolicy)>;

    DockController(Windows windows, Apply apply) : windows_(std::move(windows)), apply_(std::move(apply)) {}

    QSet<AppWindowKind> visibleKinds() const;
    void sync();
    // Call it once the closing window no longer counts (on the next turn of the event loop).
    void windowDidClose() { sync(); }

private:
    Windows windows_;
    Apply apply_;
};

} // namespace mendra
