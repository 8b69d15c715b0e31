#pragma once
#include "capture/PastePayload.h"
#include "capture/PasteTarget.h"
#include "capture/PasteTiming.h"
#include "support/Logger.h"

#include <memory>

namespace mendra {

class KeyStroker;
class PasteFocus;
class PasteboardStore;
class Sleeper;

// Writes a fix the way a user would: checks with a copy that the selection still holds the original, puts the
// fix on the clipboard, presses Paste, watches the box for the fix (once the application took it, where the
// clipboard tells) and gives the user's clipboard back while the clipboard still holds the fix. The user's
// clipboard never comes back before the application took the fix: one that keeps the focus without taking it
// within takeTimeoutMs finds it there still (notTaken), until it takes it or loses the focus. Holds no state
// between calls; GUI thread only.
class ClipboardPasteTarget final : public PasteTarget {
public:
    static inline const QString slackTexty = QStringLiteral("slack/texty");

    ClipboardPasteTarget(std::shared_ptr<PasteboardStore> pasteboard, std::shared_ptr<KeyStroker> keys,
                         std::shared_ptr<PasteFocus> focus, std::shared_ptr<Sleeper> sleeper, PastePayload captured,
                         PasteTiming timing, Logger log);

    // The atomic pieces of the copied Slack rich text; empty without it.
    QStringList protectedLiterals() const override;
    // The task holds what it needs: the target may go first.
    QCoro::Task<PasteWriteResult> replace(QString original, QString fixed) override;
    // Starts listening for the box's insertions.
    void prepare() override;

    const PastePayload& captured() const { return fields_.captured; }
    const std::shared_ptr<PasteFocus>& focus() const { return fields_.focus; }
    const PasteTiming& timing() const { return fields_.timing; }

private:
    struct Fields {
        std::shared_ptr<PasteboardStore> pasteboard;
        std::shared_ptr<KeyStroker> keys;
        std::shared_ptr<PasteFocus> focus;
        std::shared_ptr<Sleeper> sleeper;
        PastePayload captured;
        PasteTiming timing;
        Logger log;
    };
    static QCoro::Task<PasteWriteResult> paste(Fields route, QString original, QString fixed);

    Fields fields_;
};

} // namespace mendra
