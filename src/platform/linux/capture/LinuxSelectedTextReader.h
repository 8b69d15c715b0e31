#pragma once
#include "capture/SelectedTextReader.h"
#include "support/Logger.h"

#include <memory>

namespace mendra {

class AccessibilityBus;
class AtspiConnection;
class AtspiFocus;
class FrontApplication;
class KeyStroker;
class PasteFocus;
class PasteboardStore;
class Sleeper;

// The selection of the application in front, read three ways: the text selection of its focused accessible;
// a click on the Copy item of its menu bar; a synthetic Ctrl+C. Both copies save the user's clipboard first
// and put it back byte for byte. The accessibility bus unreachable, or accessibility switched off for the
// session, fails the accessibility and menu strategies with accessibilityPermissionMissing; the key stroke
// needs no bus. A password box gives no text. The adapters must outlive the reader. GUI thread only.
class LinuxSelectedTextReader final : public SelectedTextReader {
public:
    LinuxSelectedTextReader(AtspiConnection& connection, const AccessibilityBus& bus, AtspiFocus& focus,
                            const FrontApplication& front, std::shared_ptr<PasteboardStore> pasteboard,
                            std::shared_ptr<KeyStroker> keys, std::shared_ptr<Sleeper> sleeper, Logger log);

    // The bundle identifier is not needed to choose a way here.
    QCoro::Task<SelectedTextRead> selectedText(SelectedTextStrategy strategy,
                                               std::optional<QString> bundleID) override;
    QCoro::Task<SelectedTextRead> selectedText(QList<SelectedTextStrategy> strategies) override;

private:
    bool accessibilityOn();
    SelectedTextRead accessibilitySelection(qint32 pid);
    QCoro::Task<SelectedTextRead> copy(qint32 pid, std::shared_ptr<KeyStroker> keys);
    // The focused element of the process when it can be found, else the process itself.
    std::shared_ptr<PasteFocus> copyFocus(qint32 pid);

    AtspiConnection& connection_;
    const AccessibilityBus& bus_;
    AtspiFocus& focus_;
    const FrontApplication& front_;
    std::shared_ptr<PasteboardStore> pasteboard_;
    std::shared_ptr<KeyStroker> keys_;
    std::shared_ptr<Sleeper> sleeper_;
    Logger log_;
};

} // namespace mendra
