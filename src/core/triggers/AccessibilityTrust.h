#pragma once

namespace mendra {

// Whether the program may watch the keyboard and read other applications' text.
class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;
    virtual bool isTrusted() = 0;
};

} // namespace mendra
