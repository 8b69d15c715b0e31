#pragma once
#include "capture/PasteboardSnapshot.h"
#include "support/Logger.h"

#include <QtGlobal>

#include <optional>

namespace mendra {

class PasteboardStore;

// Holds the user's clipboard while a clipboard route has put something else on the clipboard: the fix it wrote,
// or the copy it asked a program for. The route gives it back itself when it can; what is held here covers the
// times it cannot: a paste whose take or a copy whose landing is still awaited after the route has returned, a
// later route that finds the clipboard still holding what was put over the user's (it saves theirs instead), and
// a quit, which gives it back before the clipboard goes to the clipboard manager. One loan at a time: a new one
// takes the place of the last. GUI thread only.
class ClipboardKeeper {
public:
    // The store must outlive the keeper (it is the store's own).
    explicit ClipboardKeeper(PasteboardStore& store) : store_(store) {}
    Q_DISABLE_COPY_MOVE(ClipboardKeeper)

    // Holds `users`, owed while the clipboard's change count is `heldAt`: the count once what goes over it is
    // on. Gives the loan's number, never 0.
    int hold(PasteboardSnapshot users, qint64 heldAt);
    // Whether `loan` is the one held still.
    bool holds(int loan) const;
    // `loan` is settled (given back, or left to another writer); nothing when another took its place.
    void release(int loan);

    // The user's clipboard when the clipboard, at `count`, holds what was put over it: what a route saves in
    // place of what it finds.
    std::optional<PasteboardSnapshot> owed(qint64 count) const;

    enum class GiveBack { restored, failed, leftToAnother, notHeld };
    // Puts `loan` back while the clipboard still holds what was put over it (else another writer keeps theirs),
    // and lets go of it. A failure is logged.
    GiveBack giveBack(int loan, const Logger& log);
    // The same for whatever is held: at a quit, nothing later will.
    GiveBack giveBack(const Logger& log);
    // Whatever is held is let go without a look at the clipboard: the clipboard is going. The watches over a
    // loan end at their next wake without touching it.
    void forget() { loan_.reset(); }

private:
    struct Loan {
        int number = 0;
        PasteboardSnapshot users;
        qint64 heldAt = 0;
    };

    PasteboardStore& store_;
    std::optional<Loan> loan_;
    int last_ = 0;
};

} // namespace mendra
