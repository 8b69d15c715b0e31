#pragma once
#include "triggers/AccessibilityTrust.h"

namespace mendra::fakes {

// A trust answer the test sets; counts how often it was asked.
class FakeAccessibilityTrust final : public AccessibilityTrust {
public:
    bool isTrusted() override
    {
        ++asked;
        return trusted;
    }

    bool trusted = false;
    int asked = 0;
};

} // namespace mendra::fakes
