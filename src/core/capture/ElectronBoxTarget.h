#pragma once
#include "capture/BoxPasteTarget.h"
#include "capture/PastePayload.h"
#include "capture/PasteTiming.h"
#include "capture/SendGate.h"
#include "fix/TextSpan.h"
#include "support/Logger.h"

#include <memory>

namespace mendra {

class BoxField;
class KeyStroker;
class PasteboardStore;
class Sleeper;

// The write route of a whole box read through the clipboard: selects the box again, pastes the fix over it
// with the user's clipboard saved and put back, and puts the caret back unless the paste was made. Made by the
// whole-box read only; never changes its fields; GUI thread only.
class ElectronBoxTarget final : public BoxPasteTarget {
public:
    ElectronBoxTarget(std::shared_ptr<BoxField> field, std::shared_ptr<PasteboardStore> pasteboard,
                      std::shared_ptr<KeyStroker> keys, std::shared_ptr<Sleeper> sleeper, PastePayload captured,
                      QString value, TextSpan full, TextSpan caret, PasteTiming timing, Logger log);

    // Whether the box still holds the text read, unselected, focused and not secret.
    SendGate gate();
    // The atomic pieces of the copied Slack rich text; empty without it.
    QStringList protectedLiterals() const override;
    // The task holds what it needs: the target may go first.
    QCoro::Task<BoxWriteResult> replace(QString original, QString fixed) override;

private:
    struct Fields {
        std::shared_ptr<BoxField> field;
        std::shared_ptr<PasteboardStore> pasteboard;
        std::shared_ptr<KeyStroker> keys;
        std::shared_ptr<Sleeper> sleeper;
        PastePayload captured;
        QString value;
        TextSpan full;
        TextSpan caret;
        PasteTiming timing;
        Logger log;
    };
    static QCoro::Task<BoxWriteResult> pasteOver(Fields box, QString original, QString fixed);

    Fields fields_;
};

} // namespace mendra
