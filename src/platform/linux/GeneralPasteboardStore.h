#pragma once
#include "capture/PasteboardStore.h"

namespace mendra {

class X11Clipboard;

// The clipboard routes' view of the desktop's clipboard. A write is one take of the selection with the plain
// text, the custom data and the transient markers, and moves the change count by exactly one. GUI thread only.
class GeneralPasteboardStore final : public PasteboardStore {
public:
    // The clipboard must outlive the store.
    explicit GeneralPasteboardStore(X11Clipboard& clipboard) : clipboard_(clipboard) {}

    qint64 changeCount() override;
    PasteboardSnapshot snapshot() override;
    bool restore(const PasteboardSnapshot& snapshot) override;
    bool write(const PastePayload& payload) override;
    std::optional<PastePayload> readPayload() override;
    // The requests for data this program served, whatever it served.
    std::optional<qint64> takenCount() override;

private:
    X11Clipboard& clipboard_;
};

} // namespace mendra
