#pragma once
#include "triggers/AccessibilityTrust.h"

namespace mendra {

// The X11 half of being trusted: an X11 session whose server has XTEST and XInput 2.2. The accessibility bus half
// is answered beside it.
class X11AccessibilityTrust final : public AccessibilityTrust {
public:
    bool isTrusted() override;
};

} // namespace mendra
