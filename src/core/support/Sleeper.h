#pragma once
#include "support/CancelToken.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>

namespace mendra {

// An awaited sleep of some milliseconds. A cancelled wait returns early and normally.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual QCoro::Task<void> sleep(int ms, CancelToken cancel = {}) = 0;
};

// Sleeps on a precise single-shot Qt timer of the calling (GUI) thread.
class RealSleeper final : public Sleeper {
public:
    QCoro::Task<void> sleep(int ms, CancelToken cancel = {}) override;
};

// Runs `action` after `ms` on `sleeper`, unless `owner` has been deleted by then or `cancel` fired.
// The task is detached: nothing awaits it. `sleeper` must outlive the wait.
void runAfter(Sleeper& sleeper, int ms, QPointer<QObject> owner, std::function<void()> action,
              CancelToken cancel = {});

} // namespace mendra
