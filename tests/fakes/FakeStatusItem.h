#pragma once
#include "shell/StatusItem.h"

namespace mendra::fakes {

class FakeStatusItem final : public StatusItem {
public:
    void build(Actions given) override
    {
        actions = std::move(given);
        ++builds;
    }
    void playSettle() override { ++settles; }
    std::optional<bool> iconHidden() override { return hidden; }

    Actions actions;
    int builds = 0;
    int settles = 0;
    std::optional<bool> hidden;
};

} // namespace mendra::fakes
