#pragma once
#include "capture/PasteboardStore.h"

#include <memory>
#include <optional>

namespace mendra {

// The clipboard of one probe run: refuses and counts every write, passes snapshots and restores on (so the
// user's clipboard really is put back), and keeps the last payload read that held text, with a snapshot of the
// whole clipboard taken once the copy has been read.
class RecordingPasteboard final : public PasteboardStore {
public:
    explicit RecordingPasteboard(std::shared_ptr<PasteboardStore> inner);

    qint64 changeCount() override;
    QCoro::Task<PasteboardSnapshot> snapshot() override;
    bool restore(const PasteboardSnapshot& snapshot) override;
    bool write(const PastePayload& payload) override;
    std::optional<PastePayload> readPayload() override;
    QCoro::Task<void> copyRead() override;
    // The user's clipboard is held where the routes of a fix hold it: a probe saves the user's, not a fix of
    // theirs still waiting on the clipboard.
    bool ownedHere() override { return inner_->ownedHere(); }
    ClipboardKeeper* keeper() override { return inner_->keeper(); }

    std::optional<PastePayload> copied;
    std::optional<PasteboardSnapshot> shape;
    qint64 writes = 0;

private:
    std::shared_ptr<PasteboardStore> inner_;
    bool shapeDue_ = false; // a copy with text was read; its snapshot comes at copyRead
};

} // namespace mendra
