#pragma once
#include "capture/PasteTiming.h"
#include "fix/SelectionReader.h"
#include "fix/TextSpan.h"
#include "support/Logger.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace mendra {

class KeyStroker;
class PasteFocus;
class PasteboardStore;
class Sleeper;

// Reads the selection of an application on the clipboard route by pressing Copy, and offers a paste as the
// way back. Made for one read; GUI thread only.
class PasteSelectionReader final : public SelectionReader {
public:
    // The element captured for this read and its selected range; either may be missing.
    using FocusPair = std::pair<std::shared_ptr<PasteFocus>, std::optional<TextSpan>>;

    PasteSelectionReader(std::shared_ptr<PasteboardStore> pasteboard, std::shared_ptr<KeyStroker> keys,
                         std::shared_ptr<Sleeper> sleeper, std::function<FocusPair()> focus, Logger log);

    using SelectionReader::readSelection;
    // The selection copied out of the captured element (or, without one, out of the front process); with
    // only a caret, the emptySelection read. The task holds what it needs: the reader may go first.
    QCoro::Task<SelectionRead> readSelection() override;

    PasteTiming timing;
    // What to read when nothing is selected: the whole box.
    std::function<QCoro::Task<SelectionRead>()> emptySelection;
    // Where to copy from when no element was captured.
    std::shared_ptr<PasteFocus> processFocus;

private:
    std::shared_ptr<PasteboardStore> pasteboard_;
    std::shared_ptr<KeyStroker> keys_;
    std::shared_ptr<Sleeper> sleeper_;
    std::function<FocusPair()> focus_;
    Logger log_;
};

} // namespace mendra
