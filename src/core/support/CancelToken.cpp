#include "support/CancelToken.h"

#include <algorithm>

namespace mendra {

void CancelToken::cancel()
{
    if (state_->cancelled)
        return;
    state_->cancelled = true;
    // Keep the state alive while callbacks run: one of them may drop the last other copy.
    auto state = state_;
    auto callbacks = std::move(state->callbacks);
    state->callbacks.clear();
    for (auto& [id, callback] : callbacks)
        callback();
}

int CancelToken::onCancel(std::function<void()> callback)
{
    if (state_->cancelled) {
        callback();
        return 0;
    }
    const int id = state_->nextId++;
    state_->callbacks.emplace_back(id, std::move(callback));
    return id;
}

void CancelToken::removeCallback(int id)
{
    auto& cbs = state_->callbacks;
    cbs.erase(std::remove_if(cbs.begin(), cbs.end(), [id](const auto& entry) { return entry.first == id; }),
              cbs.end());
}

CancelToken CancelToken::anyOf(CancelToken a, CancelToken b)
{
    CancelToken either;
    // The callbacks hold `either` weakly: a source that is never cancelled keeps nothing alive.
    const std::weak_ptr<State> weak = either.state_;
    const auto fire = [weak] {
        if (const auto state = weak.lock()) {
            CancelToken token;
            token.state_ = state;
            token.cancel();
        }
    };
    const int idA = a.onCancel(fire);
    const int idB = b.onCancel(fire);
    either.onCancel([a, b, idA, idB]() mutable {
        a.removeCallback(idA);
        b.removeCallback(idB);
    });
    return either;
}

} // namespace mendra
