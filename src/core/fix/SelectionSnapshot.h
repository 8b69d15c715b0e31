#pragma once
#include "capture/BoxPasteTarget.h"
#include "capture/CaretWriteResult.h"
#include "capture/PasteTarget.h"
#include "capture/SendGate.h"
#include "fix/TextSpan.h"
#include "fix/TextTarget.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace mendra {

// What a selection reader returns: the text as read, where it came from, and the write-back routes the reader
// found usable. Copies share the target and the route objects. The closures run on the GUI thread.
struct SelectionSnapshot {
    // Leaves every route absent; readers then set the routes they can offer.
    explicit SelectionSnapshot(QString text, std::shared_ptr<TextTarget> target = {},
                               std::optional<TextSpan> range = std::nullopt)
        : text(std::move(text)), target(std::move(target)), range(range)
    {
    }

    QString text;                        // the selection, or the whole value of the box
    std::shared_ptr<TextTarget> target;  // the box it came from, when known
    std::optional<TextSpan> range;       // where `text` lies in the box's value, when known
    std::shared_ptr<PasteTarget> paste;  // clipboard paste over the selection: the first route tried
    std::shared_ptr<PasteTarget> pasteFallback;  // clipboard paste used only when an in-place write is impossible
    std::function<SendGate()> sendGate;          // the last check before the request leaves
    std::function<CaretWriteResult(const QString& fixed)> caretWrite; // writes the fix over the whole box
    std::shared_ptr<BoxPasteTarget> boxPaste;    // clipboard paste over the whole box

    bool isWholeBox() const { return bool(caretWrite) || bool(boxPaste); }
};

} // namespace mendra
