#pragma once
#include "capture/ClipboardKeeper.h"
#include "capture/PasteboardStore.h"

#include <memory>

namespace mendra {

class X11Clipboard;

// The clipboard routes' view of the desktop's clipboard. A write is one take of the selection with the plain
// text, the custom data and the transient markers, and moves the change count by exactly one. The change of
// owner that the count follows is a whole change (the owner serves what it offers from its take on), and each
// change or take of this program's data is told as it comes; a take is counted for the process behind the client
// that made it, where the X server can name it. GUI thread only.
class GeneralPasteboardStore final : public PasteboardStore {
public:
    // The clipboard must outlive the store's use (the store itself may go after it).
    explicit GeneralPasteboardStore(X11Clipboard& clipboard);

    qint64 changeCount() override;
    QCoro::Task<PasteboardSnapshot> snapshot() override;
    bool restore(const PasteboardSnapshot& snapshot) override;
    bool write(const PastePayload& payload) override;
    std::optional<PastePayload> readPayload() override;
    // The requests for data this program served, whatever it served: by `program` and by clients whose process
    // the X server cannot name, or by anyone.
    std::optional<qint64> takenCount(std::optional<qint32> program) override;
    CancelToken nextChange() override { return changes_->next; }
    bool changesAreWhole() const override { return true; }
    bool ownedHere() override;
    ClipboardKeeper* keeper() override { return &keeper_; }

private:
    // The token of the next change, shared with the clipboard's watches, which outlive the store.
    struct Changes {
        CancelToken next;
        // A change or a take came: the waits on it end.
        void changed();
    };

    X11Clipboard& clipboard_;
    std::shared_ptr<Changes> changes_ = std::make_shared<Changes>();
    ClipboardKeeper keeper_{*this};
};

} // namespace mendra
