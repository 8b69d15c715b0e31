/*
 * Runs a state machine over three optional records: the key held down, a released tap that may
 * still become a double tap, and the last gesture reported. A clean press and release moves a key
 * from down_ to pending_; from there a second tap completes a double tap, or expire() reports a
 * single one. An event that doesn't fit clears all three.
 */
#include "triggers/ModifierGestureDetector.h"

namespace mendra {

QString ModifierGesture::description() const
{
    return QStringLiteral("%1(%2)")
        .arg(kind_ == Kind::tap ? QStringLiteral("tap") : QStringLiteral("doubleTap"))
        .arg(code_);
}

std::optional<ModifierGesture> ModifierGestureDetector::expire(double at)
{
    // While a key is down nothing expires, so a second press keeps the first tap from being
    // reported on its own.
    if (!pending_ || down_ || at - pending_->at < expiry)
        return std::nullopt;
    reported_ = pending_;
    pending_.reset();
    return ModifierGesture::tap(reported_->code);
}

QList<ModifierGesture> ModifierGestureDetector::flagsChanged(quint16 keyCode, EventFlags flags, double at)
{
    QList<ModifierGesture> output;
    if (const auto due = expire(at))
        output.append(*due);

    const auto bits = TriggerKeys::modifierBits(keyCode);
    if (!bits) {
        interrupted();
        return output;
    }

    if (flags & bits->side) {
        const bool otherKeyDown = (flags & ~bits->side & TriggerKeys::allSideBits) != 0;
        const bool otherModifierOn = (flags & ~bits->any & TriggerKeys::allAnyBits) != 0;
        if (otherKeyDown || otherModifierOn || down_) {
            interrupted();
            return output;
        }
        if (pending_) {
            // Released at 1.00 and pressed again at 1.20, the gap of 0.20 is within 0.25. pending_
            // stays set until the second release settles the gesture.
            if (pending_->code == keyCode && at - pending_->at <= doubleWindow) {
                down_ = Down{keyCode, at, true, true, false};
                reported_.reset();
                return output;
            }
            pending_.reset();
        }
        const double sinceReport = reported_ ? at - reported_->at : -1;
        // After a double tap released at 2.00, a press of the same key at 2.10 is absorbed, so a
        // third quick tap does not start a new gesture.
        const bool absorbed =
            reported_ && reported_->code == keyCode && sinceReport >= 0 && sinceReport <= doubleWindow;
        down_ = Down{keyCode, at, true, false, absorbed};
        reported_.reset();
        return output;
    }

    if (!down_ || down_->code != keyCode) {
        interrupted();
        return output;
    }
    const Down press = *down_;
    down_.reset();
    // Holding the second press too long drops the first tap as well.
    if (!press.clean || at - press.at > tapMax) {
        pending_.reset();
        return output;
    }
    if (press.absorbed)
        return output;
    if (press.second) {
        pending_.reset();
        reported_ = Release{keyCode, at};
        output.append(ModifierGesture::doubleTap(keyCode));
        return output;
    }
    pending_ = Release{keyCode, at};
    return output;
}

QList<ModifierGesture> ModifierGestureDetector::tick(double at)
{
    if (const auto due = expire(at))
        return {*due};
    return {};
}

std::optional<double> ModifierGestureDetector::deadline() const
{
    if (!pending_)
        return std::nullopt;
    return pending_->at + doubleWindow;
}

void ModifierGestureDetector::interrupted()
{
    down_.reset();
    pending_.reset();
    reported_.reset();
}

} // namespace mendra
