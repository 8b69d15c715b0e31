/*
 * Snapshots the text around a fix at once, then leaves a free coroutine to wait, read the box
 * again and report how the fix fared.
 */
#include "words/KeptTracker.h"

namespace mendra {

namespace {

// Target, snapshot and callback come by value so that they survive the wait in the coroutine's
// frame; the sleeper is only borrowed.
QCoro::Task<void> lookAgain(std::shared_ptr<TextTarget> target, std::optional<KeptSnapshot> snapshot,
                            Sleeper& sleeper, std::function<void(KeptClass)> record)
{
    co_await sleeper.sleep(KeptTracker::delayMs);
    const std::optional<QString> value = target ? target->currentValue() : std::nullopt;
    const ElementRead read = value ? ElementRead::text(*value) : ElementRead::unreadable();
    if (record)
        record(KeptClassifier::classify(snapshot, read));
}

} // namespace

KeptTracker::KeptTracker(Sleeper& sleeper, std::function<void(KeptClass)> record)
    : sleeper_(&sleeper), record_(std::move(record))
{
}

QCoro::Task<void> KeptTracker::track(std::shared_ptr<TextTarget> target, const QString& original,
                                     const QString& fixed, TextSpan at)
{
    // Stays empty without a target, a readable value or the fix at its place; the later look
    // happens all the same.
    std::optional<KeptSnapshot> snapshot;
    if (target)
        if (const std::optional<QString> value = target->currentValue())
            snapshot = KeptSnapshot::make(*value, at.location, original, fixed);
    return lookAgain(std::move(target), std::move(snapshot), *sleeper_, record_);
}

} // namespace mendra
