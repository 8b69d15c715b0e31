#pragma once
#include "triggers/HotkeyProbe.h"

#include <QHash>
#include <QList>

namespace mendra::fakes {

// Answers from a table (free for anything not in it) and records every combination it was asked about.
class FakeHotkeyProbe final : public HotkeyProbe {
public:
    std::optional<HotkeyCombo> recordedShortcut() override { return recorded; }
    HotkeyAvailability availability(const HotkeyCombo& combo) override
    {
        probed.append(combo);
        return answers.value(combo, HotkeyAvailability::free);
    }

    std::optional<HotkeyCombo> recorded;
    QHash<HotkeyCombo, HotkeyAvailability> answers;
    QList<HotkeyCombo> probed;
};

} // namespace mendra::fakes
