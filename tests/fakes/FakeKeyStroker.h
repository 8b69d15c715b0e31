#pragma once
#include "capture/KeyStroker.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace mendra::fakes {

// Records every posted key; `onPost` plays the application's part (or only the answer).
class FakeKeyStroker final : public KeyStroker {
public:
    bool post(ClearedKey key) override
    {
        posted.push_back(key.key);
        return onPost ? onPost(key.key) : postSucceeds;
    }

    int count(BoxKey key) const { return int(std::count(posted.begin(), posted.end(), key)); }

    std::vector<BoxKey> posted;
    bool postSucceeds = true;
    std::function<bool(BoxKey)> onPost;
};

} // namespace mendra::fakes
