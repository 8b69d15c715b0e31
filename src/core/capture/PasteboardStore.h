#pragma once
#include "capture/PasteboardSnapshot.h"
#include "capture/PastePayload.h"
#include "support/CancelToken.h"

#include <QtGlobal>

#include <QCoroTask>

#include <optional>

namespace mendra {

class ClipboardKeeper;

// The general clipboard as the clipboard routes see it. Its change count moves with every write by anyone,
// this program included: it is the only guard against other writers. Held by pointer; GUI thread only.
class PasteboardStore {
public:
    PasteboardStore() = default;
    virtual ~PasteboardStore() = default;
    Q_DISABLE_COPY_MOVE(PasteboardStore)

    virtual qint64 changeCount() = 0;
    // Every item with every type that could be read. Awaited: a large clipboard takes its owner a while to give,
    // and the program goes on meanwhile.
    virtual QCoro::Task<PasteboardSnapshot> snapshot() = 0;
    // Replaces the contents by the snapshot's items, every type byte for byte; true on success.
    virtual bool restore(const PasteboardSnapshot& snapshot) = 0;
    // Replaces the contents by one item made from the payload, marked as transient; true on success.
    virtual bool write(const PastePayload& payload) = 0;
    // Nothing when the clipboard holds no plain text.
    virtual std::optional<PastePayload> readPayload() = 0;
    // A copy's payload has just been read and the clipboard still holds the copy; the user's clipboard goes back
    // once this is done. Nothing here: a store that records copies takes the whole copy now.
    virtual QCoro::Task<void> copyRead() { co_return; }
    // How many times another program has taken data this program put on the clipboard, as a count that only
    // grows; nothing where that cannot be told. With a `program` (a process id), only its takes count, and those
    // whose taker cannot be told: a clipboard manager or a sync tool that reads every new clipboard at once is no
    // paste. A paste waits for a take by the box's program before it reads the box.
    virtual std::optional<qint64> takenCount(std::optional<qint32> program)
    {
        Q_UNUSED(program);
        return std::nullopt;
    }

    // A token cancelled at the next change of the clipboard, or take of this program's data, that comes after
    // this call: a wait that polls on it ends at that moment instead of at its next poll. Where changes cannot
    // be watched, a token never cancelled.
    virtual CancelToken nextChange() { return {}; }
    // Whether a change is whole once it is counted: the new owner has put all of it on the clipboard by then,
    // so what a copy wrote can be read at once, without a moment for it to settle.
    virtual bool changesAreWhole() const { return false; }

    // Whether what the clipboard holds is this program's own (written or put back by it); false where that
    // cannot be told.
    virtual bool ownedHere() { return false; }
    // Where the user's clipboard is held while a route has something else on it; nothing where it is not kept
    // (the route then gives it back itself, or not at all).
    virtual ClipboardKeeper* keeper() { return nullptr; }
};

} // namespace mendra
