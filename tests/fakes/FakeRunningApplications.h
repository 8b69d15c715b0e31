#pragma once
#include "capture/RunningApplications.h"

#include <QHash>

namespace mendra::fakes {

// The desktop's applications as a table.
class FakeRunningApplications final : public RunningApplications {
public:
    std::optional<AppIdentity> frontmost() override
    {
        ++frontReads;
        return front;
    }
    std::optional<RunningApplication> application(qint32 pid) override
    {
        ++lookups;
        const auto found = running.constFind(pid);
        if (found == running.constEnd())
            return std::nullopt;
        return *found;
    }

    // Puts an application in front and among the running ones.
    void bringToFront(RunningApplication app)
    {
        front = AppIdentity{app.pid, app.bundleID};
        running.insert(app.pid, std::move(app));
    }

    std::optional<AppIdentity> front;
    QHash<qint32, RunningApplication> running;
    int frontReads = 0;
    int lookups = 0;
};

} // namespace mendra::fakes
