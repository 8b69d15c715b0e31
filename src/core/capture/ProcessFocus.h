#pragma once
#include "capture/PasteFocus.h"

#include <functional>

namespace mendra {

// The front application as a whole, when no focused element could be captured: it has no text to read.
class ProcessFocus final : public PasteFocus {
public:
    ProcessFocus(qint32 pid, std::function<std::optional<qint32>()> frontmost);

    bool isSameFocus() override;
    FocusCheck focusCheck() override;
    std::optional<QString> value() override { return std::nullopt; }
    std::optional<QString> axSelectedText() override { return std::nullopt; }
    std::optional<qint32> program() override { return pid_ > 0 ? std::optional<qint32>(pid_) : std::nullopt; }

    qint32 pid() const { return pid_; }

private:
    qint32 pid_;
    std::function<std::optional<qint32>()> frontmost_;
};

} // namespace mendra
