#pragma once
#include <QString>

#include <optional>

namespace mendra {

// Moves the running program into an applications folder and reopens it from there; the setup window's move
// step and restart call it. GUI thread only; the calls block while files are copied.
class InstallMover {
public:
    virtual ~InstallMover() = default;

    // Copies the program into the system's applications folder, or else the user's, verifies the copy, and hands
    // over to it: a helper opens the installed copy once this process has ended, and this process is asked to
    // end. Nothing once that hand-over started; otherwise the sentence to show, one "<folder>: <reason>" part per
    // destination tried, joined by "; ".
    virtual std::optional<QString> moveAndRelaunch() = 0;

    // Opens the running copy again once this process has ended, and asks this process to end. False when the
    // helper could not be started (the process then keeps running).
    virtual bool restart() = 0;
};

} // namespace mendra
