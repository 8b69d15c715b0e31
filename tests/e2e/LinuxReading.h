/*
 * Builds both selection readers over one ClipboardDesktop and turns their answers into plain
 * return values, so a test can act on a real program and check the result on the next line. The
 * readers share the desktop's store and keys, one sleeper and one log sink. Each read waits
 * through fakes::awaitResult and gives a value, an empty optional or an error.
 */
#pragma once
#include "capture/LinuxSelectedTextReader.h"
#include "capture/LinuxSelectionReading.h"
#include "capture/PasteSnapshot.h"

#include "e2e/LinuxDesktop.h"
#include "fakes/AwaitResult.h"
#include "fakes/RecordingLogSink.h"
#include "support/Sleeper.h"

#include <QSet>

#include <memory>

namespace mendra::e2e {

// The selection readers composed as the application composes them, over the clipboard routes' adapters of the
// test's desktop: the desktop's selected-text reader and the live reader (with extra clipboard-route
// identifiers when given).
struct LinuxReading {
    explicit LinuxReading(QSet<QString> alsoPaste = {})
        : selectedText(adapters().connection, adapters().bus, adapters().focus, adapters().front, desktop.store,
                       desktop.keys, sleeper, PasteSnapshot::log(sink)),
          live(LinuxSelectionReading::make(
              {LinuxSelectionReading::liveFocus(adapters().connection, adapters().focus, adapters().front,
                                                adapters().ignoredWrites),
               adapters().runningApps,
               {std::make_shared<SystemFocus>(adapters().connection, adapters().focus, adapters().front),
                desktop.store, desktop.keys, sleeper}},
              adapters().front, adapters().bus, adapters().connection, adapters().focus, PasteSnapshot::log(sink),
              std::move(alsoPaste)))
    {
    }

    LinuxDesktop& adapters() { return desktop.adapters; }

    SelectedTextRead read(SelectedTextStrategy strategy)
    {
        return fakes::awaitResult(selectedText.selectedText(strategy, std::nullopt));
    }
    SelectedTextRead read(QList<SelectedTextStrategy> strategies)
    {
        return fakes::awaitResult(selectedText.selectedText(std::move(strategies)));
    }
    SelectionRead readLive() { return fakes::awaitResult(live->readSelection()); }

    // Declaration order matters: members are built top down, and the constructor hands desktop,
    // sink and sleeper to the two readers, so these three must stay above them. Destruction runs
    // the other way, so the readers go before the adapters they were given.
    ClipboardDesktop desktop;
    fakes::RecordingLogSink sink;
    std::shared_ptr<RealSleeper> sleeper = std::make_shared<RealSleeper>();
    LinuxSelectedTextReader selectedText;
    std::unique_ptr<LiveSelectionReader> live;
};

} // namespace mendra::e2e
