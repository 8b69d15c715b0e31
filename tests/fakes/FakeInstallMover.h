#pragma once
#include "install/InstallMover.h"

namespace mendra::fakes {

// Answers the move and the restart from its fields and counts the calls.
class FakeInstallMover final : public InstallMover {
public:
    std::optional<QString> moveAndRelaunch() override
    {
        ++moves;
        return moveFailure;
    }
    bool restart() override
    {
        ++restarts;
        return restartStarts;
    }

    std::optional<QString> moveFailure; // nothing: the hand-over started
    bool restartStarts = true;
    int moves = 0;
    int restarts = 0;
};

} // namespace mendra::fakes
