#pragma once
#include <QLatin1StringView>

namespace mendra {

// Asking the desktop for accessibility access: its own prompt once, the settings pane after that.
class AccessRequest {
public:
    enum Value { prompt, openPane };

    constexpr AccessRequest(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Boolean preference: the system's own access prompt has been shown once. Absent reads as false.
    static constexpr QLatin1StringView promptUsedKey{"MendraAccessPromptUsed"};

    static constexpr AccessRequest plan(bool promptUsed) { return promptUsed ? openPane : prompt; }
    // After the prompt, the pane opens only while this program is still in front.
    static constexpr bool openPaneAfterPrompt(bool stillFrontmost) { return stillFrontmost; }

private:
    Value value_;
};

} // namespace mendra
