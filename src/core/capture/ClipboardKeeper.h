#pragma once
#include "capture/PasteboardSnapshot.h"
#include "support/Logger.h"

#include <QtGlobal>

#include <optional>
#include <vector>

namespace mendra {

class PasteboardStore;

// Holds the user's clipboard while a clipboard route has put something else on the clipboard: the fix it wrote,
// or the copy it asked a program for. The route gives it back itself when it can; what is held here covers the
// times it cannot: a paste whose take or a copy whose landing is still awaited after the route has returned, a
// later route that finds the clipboard still holding what was put over the user's (it saves theirs instead), and
// a quit, which gives it back before the clipboard goes to the clipboard manager.
//
// A new loan takes the place of the last, unless it is taken over the last (the later route saved the user's
// clipboard from it): it then carries that debt on. A carried loan's watch goes on but leaves the clipboard to
// the loan that carries it, which settles both; a loan let go unpaid hands the debt back to the one it carried,
// or, where nothing watches that one any more, gives the user's clipboard back itself. GUI thread only.
class ClipboardKeeper {
public:
    // The store must outlive the keeper (it is the store's own).
    explicit ClipboardKeeper(PasteboardStore& store) : store_(store) {}
    Q_DISABLE_COPY_MOVE(ClipboardKeeper)

    // Holds `users`, owed while the clipboard's change count is `heldAt`: the count once what goes over it is
    // on. Taken `over` a loan (see owed), it carries that loan's debt on. Gives the loan's number, never 0.
    int hold(PasteboardSnapshot users, qint64 heldAt, int over = 0);
    // Whether `loan` is the one that answers for the user's clipboard now.
    bool holds(int loan) const;
    // Whether `loan` is owed still: held, or carried on by a later loan.
    bool owes(int loan) const;
    // `loan` is settled (given back, or left to another writer), and with it every debt it carries; a carried
    // loan only stops being watched. Nothing when it is not owed.
    void release(int loan);

    // The user's clipboard when the clipboard, at `count`, holds what was put over it, and the loan it is owed
    // by: what a route saves in place of what it finds, and takes its own loan over.
    struct Owed {
        PasteboardSnapshot users;
        int loan = 0;
    };
    std::optional<Owed> owed(qint64 count) const;

    enum class GiveBack { restored, failed, leftToAnother, notHeld, carriedOn };
    // Puts `loan` back while the clipboard still holds what was put over it (else another writer keeps theirs),
    // and lets go of it. A loan carried on is not touched: the loan that carries it gives it back (carriedOn). A
    // failure is logged.
    GiveBack giveBack(int loan, const Logger& log);
    // The same for whatever is held: at a quit, nothing later will.
    GiveBack giveBack(const Logger& log);
    // `loan` is let go without being paid, the clipboard untouched by its route: the debt it carried is held
    // again by the loan it carried while that one is watched, else given back now. A loan carried on only stops
    // being watched.
    GiveBack handBack(int loan, const Logger& log);
    // Nothing watches `loan` any more, its debt unpaid: it stays owed to a later route or a quit.
    void unwatch(int loan);
    // Whatever is held is let go without a look at the clipboard: the clipboard is going. The watches over a
    // loan end at their next wake without touching it.
    void forget() { loans_.clear(); }

private:
    struct Loan {
        int number = 0;
        PasteboardSnapshot users;
        qint64 heldAt = 0;
        bool watched = true; // its route still watches it
    };
    // Pays the whole chain: restored while the clipboard holds what any of it put over the user's.
    GiveBack payAll(const Logger& log);
    // What giving back `loan` answers when it is not the loan that holds the debt (it stops being watched), or
    // nothing when it is.
    std::optional<GiveBack> notHolding(int loan);
    std::vector<Loan>::iterator find(int loan);
    std::vector<Loan>::const_iterator find(int loan) const;

    PasteboardStore& store_;
    // The loan that answers now last; those before it are debts it carries, the oldest first.
    std::vector<Loan> loans_;
    int last_ = 0;
};

} // namespace mendra
