#pragma once
#include "accessibility/AccessTrust.h"

#include "triggers/AccessibilityTrust.h"

namespace mendra {

// The trust that the trust poller follows: the desktop access check, X11 session and accessibility bus both.
class LiveAccessibilityTrust final : public AccessibilityTrust {
public:
    explicit LiveAccessibilityTrust(AccessTrust& access) : access_(access) {}
    bool isTrusted() override { return access_.isTrusted(); }

private:
    AccessTrust& access_;
};

} // namespace mendra
