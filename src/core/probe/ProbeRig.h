#pragma once
#include "capture/FocusSystem.h"
#include "capture/KeyStroker.h"
#include "capture/PasteTiming.h"
#include "capture/PasteboardStore.h"
#include "probe/ProbeNode.h"
#include "probe/ProbeReport.h"
#include "support/Logger.h"
#include "support/Sleeper.h"

#include <functional>
#include <memory>
#include <optional>

namespace mendra {

// Every system facility one probe run touches, so that the run can go over the live adapters or any others.
struct ProbeRig {
    using NodeOf = std::function<std::shared_ptr<ProbeNode>(const std::shared_ptr<PasteFocus>&)>;

    ProbeRig(qint32 pid, ProbeApp app, std::shared_ptr<FocusSystem> system,
             std::function<std::optional<bool>()> switchState, NodeOf node,
             std::shared_ptr<PasteboardStore> pasteboard, std::shared_ptr<KeyStroker> keys,
             std::shared_ptr<Sleeper> sleeper, std::function<double()> clock, std::function<bool()> modifiersHeld,
             Logger log)
        : pid(pid), app(std::move(app)), system(std::move(system)), switchState(std::move(switchState)),
          node(std::move(node)), pasteboard(std::move(pasteboard)), keys(std::move(keys)),
          sleeper(std::move(sleeper)), clock(std::move(clock)), modifiersHeld(std::move(modifiersHeld)), log(log)
    {
    }

    qint32 pid;       // the application to probe
    ProbeApp app;     // what the report says about it
    std::shared_ptr<FocusSystem> system;
    // The application's own accessibility switch; nothing when it cannot be read.
    std::function<std::optional<bool>()> switchState;
    // The tree node behind a captured focus; null when there is none.
    NodeOf node;
    std::shared_ptr<PasteboardStore> pasteboard;
    std::shared_ptr<KeyStroker> keys;
    std::shared_ptr<Sleeper> sleeper;
    std::function<double()> clock; // milliseconds from a fixed origin, never going backwards
    std::function<bool()> modifiersHeld; // Shift, Control, Alt or Super held now
    PasteTiming timing;                  // 600 / 1500 / 10 ms
    Logger log;                          // the capture's lines (a clipboard that could not be put back)
};

} // namespace mendra
