#pragma once
#include "capture/FocusSystem.h"

#include <functional>
#include <memory>
#include <optional>

namespace mendra {

// The focus system of one probe run: passes every call on and records how many focus reads were made, how long
// the element and its range took to show, and whether switching accessibility on succeeded.
class RecordingFocusSystem final : public FocusSystem {
public:
    RecordingFocusSystem(std::shared_ptr<FocusSystem> inner, std::function<double()> clock, double start);

    std::optional<qint32> frontmostPID() override;
    std::pair<std::shared_ptr<PasteFocus>, std::optional<TextSpan>> focus(qint32 pid) override;
    bool enableAccessibility(qint32 pid) override;
    void pause(int ms) override;

    std::optional<bool> enableResult; // the last request's answer; absent when none was made
    qint64 reads = 0;
    std::optional<qint64> msElement; // from the start to the first read that found an element
    std::optional<qint64> msRange;   // from the start to the first read that found a selected range

private:
    std::shared_ptr<FocusSystem> inner_;
    std::function<double()> clock_;
    double start_;
};

// Whole milliseconds from `mark` to `now`, rounded half away from zero; never below 0.
qint64 elapsedMs(double mark, double now);

} // namespace mendra
