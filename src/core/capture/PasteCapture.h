#pragma once
#include "capture/PasteCaptureError.h"
#include "capture/PastePayload.h"
#include "capture/PasteTiming.h"
#include "support/Logger.h"
#include "support/Result.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace mendra {

class KeyStroker;
class PasteFocus;
class PasteboardStore;
class Sleeper;

// Reads text out of another application by pressing its Copy key, with the user's clipboard saved first and
// put back after. Made for one use; GUI thread only.
class PasteCapture {
public:
    // How a copy ended when nothing failed.
    class Outcome {
    public:
        enum class Kind { copied, nothingCopied, copyNotPosted };

        static Outcome copied(PastePayload payload) { return Outcome(Kind::copied, std::move(payload)); }
        static Outcome nothingCopied() { return Outcome(Kind::nothingCopied, std::nullopt); }
        static Outcome copyNotPosted() { return Outcome(Kind::copyNotPosted, std::nullopt); }

        Kind kind() const { return kind_; }
        // The copied payload; set for `copied` only.
        const std::optional<PastePayload>& payload() const { return payload_; }

        bool operator==(const Outcome&) const = default;

    private:
        Outcome(Kind kind, std::optional<PastePayload> payload) : kind_(kind), payload_(std::move(payload)) {}
        Kind kind_;
        std::optional<PastePayload> payload_;
    };

    using CopyResult = Result<Outcome, PasteCaptureError>;
    using CaptureResult = Result<std::optional<PastePayload>, PasteCaptureError>;

    PasteCapture(std::shared_ptr<PasteboardStore> pasteboard, std::shared_ptr<KeyStroker> keys,
                 std::shared_ptr<Sleeper> sleeper, PasteTiming timing, Logger log);

    // Whether the copy is sure to bring something: `due` when the box reported a selection.
    enum class Expect { maybe, due };

    // Saves the clipboard, presses Copy into `focus`, waits for the clipboard to change (up to copyTimeoutMs, or
    // dueCopyTimeoutMs for a copy that is due), reads it between two equal change counts and puts the user's
    // clipboard back. When another writer moves the count during the read the clipboard is left to that writer.
    // `asked` is the text the copy should bring, when it is known: a copy given up on that lands later holding it
    // is undone; without it a late change is left alone. The task holds what it needs: this object may go first.
    QCoro::Task<CopyResult> copy(std::shared_ptr<PasteFocus> focus, Expect expect = Expect::maybe,
                                 std::optional<QString> asked = std::nullopt) const;
    // The copied payload, nothing when nothing was copied; an unposted Copy fails with copyNotPosted.
    QCoro::Task<CaptureResult> capture(std::shared_ptr<PasteFocus> focus) const;

private:
    std::shared_ptr<PasteboardStore> pasteboard_;
    std::shared_ptr<KeyStroker> keys_;
    std::shared_ptr<Sleeper> sleeper_;
    PasteTiming timing_;
    Logger log_;
};

} // namespace mendra
