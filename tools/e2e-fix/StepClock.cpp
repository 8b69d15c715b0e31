/*
 * Books each scope's own time when it closes: an outer scope of 10 ms holding one of 4 ms books 6,
 * the inner one 4.
 */
#include "StepClock.h"

namespace mendra {

void StepClock::begin()
{
    phase_ = QStringLiteral("start");
    written_ = false;
    ms_.clear();
}

StepClock::Scope::Scope(StepClock& clock, const char* kind, Read read)
    : clock_(clock),
      step_(clock.phase_ + QLatin1Char('.')
            + (read == Read::yes && clock.written_ ? QStringLiteral("confirm") : QString::fromLatin1(kind)))
{
    clock_.open_.append(this);
    timer_.start();
}

StepClock::Scope::~Scope()
{
    const qint64 elapsed = timer_.nsecsElapsed();
    clock_.ms_[step_] += double(elapsed - innerNs_) / 1e6;
    // Scopes held by coroutines can close out of order, so this one needn't be last.
    clock_.open_.removeOne(this);
    if (!clock_.open_.isEmpty())
        clock_.open_.last()->innerNs_ += elapsed;
}

} // namespace mendra
