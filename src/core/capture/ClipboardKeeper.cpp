#include "capture/ClipboardKeeper.h"

#include "capture/PasteSnapshot.h"
#include "capture/PasteboardStore.h"

#include <algorithm>
#include <utility>

namespace mendra {

int ClipboardKeeper::hold(PasteboardSnapshot users, qint64 heldAt, int over)
{
    // Over another loan its debt goes on with this one; else that debt is void (its clipboard was written over)
    // or this one replaces it.
    if (!over || !holds(over))
        loans_.clear();
    loans_.push_back(Loan{++last_, std::move(users), heldAt});
    return loans_.back().number;
}

std::vector<ClipboardKeeper::Loan>::iterator ClipboardKeeper::find(int loan)
{
    return std::find_if(loans_.begin(), loans_.end(), [loan](const Loan& held) { return held.number == loan; });
}

std::vector<ClipboardKeeper::Loan>::const_iterator ClipboardKeeper::find(int loan) const
{
    return std::find_if(loans_.begin(), loans_.end(), [loan](const Loan& held) { return held.number == loan; });
}

bool ClipboardKeeper::holds(int loan) const
{
    return !loans_.empty() && loans_.back().number == loan;
}

bool ClipboardKeeper::owes(int loan) const
{
    const auto found = find(loan);
    return found != loans_.end() && found->watched;
}

void ClipboardKeeper::release(int loan)
{
    if (holds(loan))
        loans_.clear();
    else if (const auto found = find(loan); found != loans_.end())
        found->watched = false;
}

void ClipboardKeeper::unwatch(int loan)
{
    if (const auto found = find(loan); found != loans_.end())
        found->watched = false;
}

std::optional<ClipboardKeeper::Owed> ClipboardKeeper::owed(qint64 count) const
{
    for (const Loan& held : loans_) {
        if (held.heldAt == count)
            return Owed{loans_.back().users, loans_.back().number};
    }
    return std::nullopt;
}

ClipboardKeeper::GiveBack ClipboardKeeper::payAll(const Logger& log)
{
    const std::vector<Loan> held = std::exchange(loans_, {});
    const qint64 count = store_.changeCount();
    const bool over = std::any_of(held.begin(), held.end(), [count](const Loan& loan) { return loan.heldAt == count; });
    if (!over)
        return GiveBack::leftToAnother;
    if (store_.restore(held.back().users))
        return GiveBack::restored;
    PasteSnapshot::restoreFailed(log);
    return GiveBack::failed;
}

std::optional<ClipboardKeeper::GiveBack> ClipboardKeeper::notHolding(int loan)
{
    const auto found = find(loan);
    if (found == loans_.end())
        return GiveBack::notHeld;
    if (!holds(loan)) {
        found->watched = false;
        return GiveBack::carriedOn;
    }
    return std::nullopt;
}

ClipboardKeeper::GiveBack ClipboardKeeper::giveBack(int loan, const Logger& log)
{
    if (const auto answer = notHolding(loan))
        return *answer;
    return payAll(log);
}

ClipboardKeeper::GiveBack ClipboardKeeper::giveBack(const Logger& log)
{
    return loans_.empty() ? GiveBack::notHeld : payAll(log);
}

ClipboardKeeper::GiveBack ClipboardKeeper::handBack(int loan, const Logger& log)
{
    if (const auto answer = notHolding(loan))
        return *answer;
    if (loans_.size() == 1) { // it carried nothing: its clipboard was the user's
        loans_.clear();
        return GiveBack::notHeld;
    }
    // The debt goes back down to the latest loan still watched; with none, it is paid here.
    for (auto held = loans_.rbegin() + 1; held != loans_.rend(); ++held) {
        if (held->watched) {
            loans_.erase(held.base(), loans_.end());
            return GiveBack::carriedOn;
        }
    }
    return payAll(log);
}

} // namespace mendra
