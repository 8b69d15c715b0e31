#pragma once
#include "capture/ClipboardKeeper.h"
#include "capture/PasteboardStore.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <vector>

namespace mendra::fakes {

// A clipboard in memory with a change count that moves once per write, by this program or another. A type an
// item lists under `promised` has no data to give. Hooks run after a chosen call, so a test can put another
// writer exactly between two steps of a route.
class FakePasteboardStore final : public PasteboardStore {
public:
    enum class Op { changeCount, snapshot, restore, write, readPayload };
    using Items = QList<QMap<QString, QByteArray>>;

    static inline const QString plainType = QStringLiteral("public.utf8-plain-text");

    qint64 changeCount() override;
    QCoro::Task<PasteboardSnapshot> snapshot() override;
    bool restore(const PasteboardSnapshot& snapshot) override;
    bool write(const PastePayload& payload) override;
    std::optional<PastePayload> readPayload() override;
    std::optional<qint64> takenCount(std::optional<qint32> program) override;
    CancelToken nextChange() override { return next_; }
    bool changesAreWhole() const override { return wholeChanges; }
    bool ownedHere() override { return ownWrite; }
    ClipboardKeeper* keeper() override { return keeps ? &keeper_ : nullptr; }

    // Another program takes the clipboard: one change.
    void otherWriter(Items newItems, QList<QSet<QString>> newPromised = {});
    // Another program takes what this one wrote (counted when takes are told): process `by`, or one that cannot
    // be told.
    void take(std::optional<qint32> by = std::nullopt);
    void otherWriterText(const QString& text);
    // Runs `action` right after the `nth` call (from 1) of `op`.
    void after(Op op, int nth, std::function<void()> action);
    int calls(Op op) const;
    // Writes and restores made through this protocol, in order.
    int writesAndRestores() const { return calls(Op::write) + calls(Op::restore); }
    // The plain text of the first item, if any.
    std::optional<QString> text() const;

    Items items;
    QList<QSet<QString>> promised; // by item index
    qint64 count = 100;
    std::optional<qint64> taken; // how many times a box took what was written: untold unless set
    QHash<qint32, qint64> takenBy; // of those, the takes by each process that could be told
    bool wholeChanges = false;   // whether a change is whole once counted (changesAreWhole)
    bool ownWrite = false;       // what the clipboard holds was written or put back through this store
    bool keeps = true;           // whether the user's clipboard is held in its keeper while routes work
    bool writeSucceeds = true;
    bool restoreSucceeds = true;
    std::vector<PastePayload> written;  // every payload passed to write
    std::vector<Op> log;                // every call in order

private:
    void called(Op op);
    // A change or a take: the token of nextChange fires.
    void changed();
    struct Hook {
        Op op;
        int nth;
        std::function<void()> action;
    };
    std::vector<Hook> hooks_;
    CancelToken next_;
    ClipboardKeeper keeper_{*this};
};

} // namespace mendra::fakes
