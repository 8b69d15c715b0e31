#pragma once
#include <functional>
#include <memory>

class QSocketNotifier;

namespace mendra {

// Turns SIGTERM and SIGINT into a quit on the GUI thread, as Quit in the status menu would: the program then
// ends the way it always ends (its clipboard handed to the clipboard manager, its files written) instead of at
// once. One at a time; the default handlers come back when it goes.
class QuitSignals {
public:
    explicit QuitSignals(std::function<void()> onQuit);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    std::function<void()> onQuit_;
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace mendra
