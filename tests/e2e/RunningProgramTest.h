#pragma once
// What every test of the running program needs: the rig's accessibility bus, the program's log on standard error,
// and an unlocked keyring on the session's bus for its device key, so that no prompt waits.
#include "support/PrivateSecretService.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"

#include <gtest/gtest.h>

namespace mendra::e2e {

inline testing::PrivateSecretService* const programKeyring = static_cast<testing::PrivateSecretService*>(
    ::testing::AddGlobalTestEnvironment(new testing::PrivateSecretService(testing::PrivateSecretService::Bus::current)));

class RunningProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig::accessibilityUp())
            GTEST_FAIL() << "run through scripts/xsession-rig (ctest does)";
        if (const auto why = rig::RunningProgram::logUnreadable())
            GTEST_SKIP() << qPrintable(*why);
        ASSERT_TRUE(programKeyring->startKeyring()) << qPrintable(programKeyring->unavailable());
    }
};

} // namespace mendra::e2e
