#include "keyboard/SyntheticKeyLedger.h"

#include <QElapsedTimer>

namespace mendra {

namespace {

qint64 monotonicMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

} // namespace

SyntheticKeyLedger::SyntheticKeyLedger(Clock clock) : clock_(clock ? std::move(clock) : Clock(monotonicMs)) {}

void SyntheticKeyLedger::noted(quint8 keyCode, bool press)
{
    forgetOld();
    notes_.append({keyCode, press, clock_()});
}

bool SyntheticKeyLedger::claim(quint8 keyCode, bool press)
{
    forgetOld();
    // The first match: a note whose event the server dropped (a release of a key that was not down) must not
    // hold up the ones after it.
    for (qsizetype i = 0; i < notes_.size(); ++i) {
        if (notes_[i].keyCode == keyCode && notes_[i].press == press) {
            notes_.removeAt(i);
            return true;
        }
    }
    return false;
}

int SyntheticKeyLedger::pending()
{
    forgetOld();
    return int(notes_.size());
}

void SyntheticKeyLedger::forgetOld()
{
    const qint64 now = clock_();
    while (!notes_.isEmpty() && now - notes_.first().at > lifetimeMs)
        notes_.removeFirst();
}

} // namespace mendra
