#pragma once

namespace mendra {

// The window brought up when the user opens the application again while none of its windows is visible.
class ReopenWindow {
public:
    enum Value { setup, home, settings };

    constexpr ReopenWindow(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Setup until the program is installed, onboarded and granted; then Settings when the status icon is
    // hidden (it cannot be reached), else Home.
    static ReopenWindow choose(bool installed, bool onboarded, bool permissionGranted, bool menuBarIconHidden);

private:
    Value value_;
};

} // namespace mendra
