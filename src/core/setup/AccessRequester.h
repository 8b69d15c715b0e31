#pragma once
#include "setup/PermissionAPI.h"

#include <QString>

#include <functional>
#include <memory>

namespace mendra {

class PreferenceStore;

// Asks for accessibility access: the desktop's own prompt at most once per user, the settings pane on every
// later request, and the pane also 1.5 s after that first prompt while this program is still in front.
class AccessRequester {
public:
    using StillFrontmost = std::function<bool()>;
    // Runs `work` on the GUI thread after `seconds`.
    using After = std::function<void(double seconds, std::function<void()> work)>;

    static constexpr double paneDelaySeconds = 1.5;
    // The usual `after`: a single-shot timer on the application's event loop.
    static After eventLoopAfter();

    AccessRequester(PermissionAPI& api, PreferenceStore& defaults, QString bundlePath, StillFrontmost stillFrontmost,
                    After after);

    void request();

private:
    PermissionAPI& api_;
    PreferenceStore& defaults_;
    QString bundlePath_;
    StillFrontmost stillFrontmost_;
    After after_;
    // The delayed pane opening holds this weakly: it does nothing once the requester is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace mendra
