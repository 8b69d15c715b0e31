#pragma once
#include "fix/TextSpan.h"
#include "fix/TextTarget.h"
#include "support/Sleeper.h"
#include "words/Kept.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace mendra {

// Looks at a box again 30 seconds after a fix was written into it and records whether the fix was kept.
// Holds nothing between calls; each tracked fix has its own task, never cancelled, which keeps the box and
// the snapshot for the wait and then lets them go. Used on the GUI thread only.
class KeptTracker {
public:
    static constexpr int delayMs = 30000;

    // `sleeper` must outlive every tracked fix.
    KeptTracker(Sleeper& sleeper, std::function<void(KeptClass)> record);

    // `at` is where `fixed` now stands in the box; only its location is used. The returned task may be
    // dropped: the look still happens.
    QCoro::Task<void> track(std::shared_ptr<TextTarget> target, const QString& original, const QString& fixed,
                            TextSpan at);

private:
    Sleeper* sleeper_;
    std::function<void(KeptClass)> record_;
};

} // namespace mendra
