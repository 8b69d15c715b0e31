#pragma once
#include "install/LoginItemService.h"

namespace mendra::fakes {

// A login item held in memory: registering enables it and unregistering removes it, unless a failure is set.
// Counts every call, status reads included.
class FakeLoginItemService final : public LoginItemService {
public:
    LoginItemStatus status() const override
    {
        ++statusReads;
        return current;
    }
    std::optional<QString> registerItem() override
    {
        ++registers;
        if (!registerFailure)
            current = LoginItemStatus::enabled;
        return registerFailure;
    }
    std::optional<QString> unregisterItem() override
    {
        ++unregisters;
        if (!unregisterFailure)
            current = LoginItemStatus::notRegistered;
        return unregisterFailure;
    }

    int calls() const { return registers + unregisters; }

    LoginItemStatus current = LoginItemStatus::notRegistered;
    std::optional<QString> registerFailure;
    std::optional<QString> unregisterFailure;
    mutable int statusReads = 0;
    int registers = 0;
    int unregisters = 0;
};

} // namespace mendra::fakes
