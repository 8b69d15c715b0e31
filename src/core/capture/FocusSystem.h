#pragma once
#include "capture/PasteFocus.h"
#include "fix/TextSpan.h"

#include <memory>
#include <optional>
#include <utility>

namespace mendra {

// The front process and its focused element, as the clipboard route finds them.
class FocusSystem {
public:
    virtual ~FocusSystem() = default;

    virtual std::optional<qint32> frontmostPID() = 0;
    // The focused element of the process and its selected range; either may be missing.
    virtual std::pair<std::shared_ptr<PasteFocus>, std::optional<TextSpan>> focus(qint32 pid) = 0;
    // Switches the application's accessibility tree on; true only when this very call switched it on.
    virtual bool enableAccessibility(qint32 pid) = 0;
    // A short pause that blocks the calling thread.
    virtual void pause(int ms) = 0;
};

} // namespace mendra
