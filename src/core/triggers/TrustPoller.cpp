/*
 * Each pass reads the permission and the trigger choice, applies the trigger where needed and lets
 * TrustWatch pick the delay. sync applies unconditionally, tick only on a mismatch; both end in
 * arm, which holds at most one schedule.
 */
#include "triggers/TrustPoller.h"

#include "triggers/TrustWatch.h"

namespace mendra {

TrustPoller::TrustPoller(PollScheduler& schedule, std::function<TapTrigger()> trigger, AccessibilityTrust& trust,
                         std::function<bool(bool)> reapply)
    : schedule_(schedule),
      trigger_(std::move(trigger)),
      trust_(trust),
      reapply_(std::move(reapply)),
      self_(std::make_shared<TrustPoller*>(this))
{
}

TrustPoller::~TrustPoller()
{
    if (cancel_)
        cancel_();
}

void TrustPoller::apply(bool trusted)
{
    // A failed install is stored as no value, which differs from both true and false, so the next
    // tick tries again.
    lastTrusted_ = reapply_(trusted) ? std::optional<bool>(trusted) : std::nullopt;
}

void TrustPoller::sync()
{
    const bool trusted = trust_.isTrusted();
    apply(trusted);
    arm(TrustWatch::transition(trigger_(), lastTrusted_, trusted).interval);
}

void TrustPoller::tick()
{
    const bool trusted = trust_.isTrusted();
    const TapTrigger trigger = trigger_();
    if (TrustWatch::transition(trigger, lastTrusted_, trusted).action == TrustWatch::Action::reapply)
        apply(trusted);
    // Asked again because apply may have changed lastTrusted_: a success under trust moves the
    // interval from 2 to 10 seconds.
    arm(TrustWatch::transition(trigger, lastTrusted_, trusted).interval);
}

void TrustPoller::arm(std::optional<double> interval)
{
    // An unchanged interval keeps the existing schedule, so tick relies on that schedule to
    // repeat.
    if (interval == interval_)
        return;
    if (cancel_) {
        const auto cancel = std::move(cancel_);
        cancel_ = nullptr;
        cancel();
    }
    interval_ = interval;
    if (!interval)
        return;
    cancel_ = schedule_.schedule(*interval, [weak = std::weak_ptr<TrustPoller*>(self_)] {
        if (const auto self = weak.lock())
            (*self)->tick();
    });
}

} // namespace mendra
