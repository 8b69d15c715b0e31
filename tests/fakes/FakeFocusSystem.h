#pragma once
#include "capture/FocusSystem.h"

#include <functional>
#include <vector>

namespace mendra::fakes {

// The front process and its focused element as scripted. The scripts get the call's number (from 1), so a test
// can have the range show up, or another application come to the front, after a given pause.
class FakeFocusSystem final : public FocusSystem {
public:
    using FocusPair = std::pair<std::shared_ptr<PasteFocus>, std::optional<TextSpan>>;

    std::optional<qint32> frontmostPID() override
    {
        ++frontReads;
        return frontScript ? frontScript(frontReads) : front;
    }
    FocusPair focus(qint32 pid) override
    {
        focusPids.push_back(pid);
        return focusScript ? focusScript(int(focusPids.size())) : FocusPair{element, range};
    }
    bool enableAccessibility(qint32 pid) override
    {
        enabledPids.push_back(pid);
        return switchedOn;
    }
    void pause(int ms) override { pauses.push_back(ms); }

    std::optional<qint32> front = 4242;
    std::function<std::optional<qint32>(int)> frontScript;
    int frontReads = 0;

    std::shared_ptr<PasteFocus> element;
    std::optional<TextSpan> range;
    std::function<FocusPair(int)> focusScript;
    std::vector<qint32> focusPids;

    bool switchedOn = false; // what enableAccessibility answers
    std::vector<qint32> enabledPids;
    std::vector<int> pauses;
};

} // namespace mendra::fakes
