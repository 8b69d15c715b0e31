#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace mendra {

// An explicit cancellation flag shared by whoever starts an operation and whoever waits in it
// (coroutine tasks cannot be cancelled from outside). Copies share one state. GUI thread only.
class CancelToken {
public:
    CancelToken() : state_(std::make_shared<State>()) {}

    void cancel();
    bool isCancelled() const { return state_->cancelled; }

    // Runs `callback` once when the token is cancelled (at once when it already is).
    // Returns an id for removeCallback; callbacks run in the order they were added.
    int onCancel(std::function<void()> callback);
    void removeCallback(int id);

    // A token cancelled as soon as `a` or `b` is; it lets go of both once cancelled.
    static CancelToken anyOf(CancelToken a, CancelToken b);

private:
    struct State {
        bool cancelled = false;
        int nextId = 1;
        std::vector<std::pair<int, std::function<void()>>> callbacks;
    };
    std::shared_ptr<State> state_;
};

} // namespace mendra
