#include "capture/ClipboardKeeper.h"

#include "capture/PasteSnapshot.h"
#include "capture/PasteboardStore.h"

#include <utility>

namespace mendra {

int ClipboardKeeper::hold(PasteboardSnapshot users, qint64 heldAt)
{
    loan_ = Loan{++last_, std::move(users), heldAt};
    return loan_->number;
}

bool ClipboardKeeper::holds(int loan) const
{
    return loan_ && loan_->number == loan;
}

void ClipboardKeeper::release(int loan)
{
    if (holds(loan))
        loan_.reset();
}

std::optional<PasteboardSnapshot> ClipboardKeeper::owed(qint64 count) const
{
    if (!loan_ || loan_->heldAt != count)
        return std::nullopt;
    return loan_->users;
}

ClipboardKeeper::GiveBack ClipboardKeeper::giveBack(int loan, const Logger& log)
{
    if (!holds(loan))
        return GiveBack::notHeld;
    const Loan held = *std::exchange(loan_, std::nullopt);
    if (store_.changeCount() != held.heldAt)
        return GiveBack::leftToAnother;
    if (store_.restore(held.users))
        return GiveBack::restored;
    PasteSnapshot::restoreFailed(log);
    return GiveBack::failed;
}

ClipboardKeeper::GiveBack ClipboardKeeper::giveBack(const Logger& log)
{
    return loan_ ? giveBack(loan_->number, log) : GiveBack::notHeld;
}

} // namespace mendra
