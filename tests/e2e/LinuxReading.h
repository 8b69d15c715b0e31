#pragma once
#include "GeneralPasteboardStore.h"
#include "LinuxSelectedTextReader.h"
#include "LinuxSelectionReading.h"
#include "SystemFocus.h"
#include "X11Clipboard.h"
#include "XTestKeyStroker.h"
#include "capture/PasteSnapshot.h"

#include "e2e/LinuxDesktop.h"
#include "fakes/AwaitResult.h"
#include "fakes/RecordingLogSink.h"
#include "support/Sleeper.h"

#include <QSet>

#include <memory>

namespace mendra::e2e {

// The selection readers composed as the application composes them, over the test's desktop: the desktop's
// selected-text reader and the live reader (with extra clipboard-route identifiers when given).
struct LinuxReading {
    explicit LinuxReading(LinuxDesktop& desktop, QSet<QString> alsoPaste = {})
        : selectedText(desktop.connection, desktop.bus, desktop.focus, desktop.front, pasteboard, keys, sleeper,
                       PasteSnapshot::log(sink)),
          live(LinuxSelectionReading::make(desktop.display.get(), desktop.front, desktop.bus, desktop.connection,
                                           desktop.focus,
                                           {std::make_shared<SystemFocus>(desktop.connection, desktop.focus,
                                                                          desktop.front),
                                            pasteboard, keys, sleeper},
                                           PasteSnapshot::log(sink), std::move(alsoPaste)))
    {
    }

    SelectedTextRead read(SelectedTextStrategy strategy)
    {
        return fakes::awaitResult(selectedText.selectedText(strategy, std::nullopt));
    }
    SelectedTextRead read(QList<SelectedTextStrategy> strategies)
    {
        return fakes::awaitResult(selectedText.selectedText(std::move(strategies)));
    }
    SelectionRead readLive() { return fakes::awaitResult(live->readSelection()); }

    fakes::RecordingLogSink sink;
    std::unique_ptr<X11Clipboard> clipboard = X11Clipboard::open();
    std::shared_ptr<GeneralPasteboardStore> pasteboard = std::make_shared<GeneralPasteboardStore>(*clipboard);
    std::unique_ptr<X11Display> keyDisplay = X11Display::open();
    std::shared_ptr<XTestKeyStroker> keys = std::make_shared<XTestKeyStroker>(keyDisplay.get(), nullptr);
    std::shared_ptr<RealSleeper> sleeper = std::make_shared<RealSleeper>();
    LinuxSelectedTextReader selectedText;
    std::unique_ptr<LiveSelectionReader> live;
};

} // namespace mendra::e2e
