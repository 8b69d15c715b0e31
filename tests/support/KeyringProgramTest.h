#pragma once

#include "support/PrivateSecretService.h"
#include "support/RunningProgram.h"

#include <gtest/gtest.h>

namespace mendra::rig {

// The test program's own Secret Service on the session's bus, started once for all its tests: the running
// program keeps its device key there, so a fix needs it.
inline testing::PrivateSecretService* const keyring =
    static_cast<testing::PrivateSecretService*>(::testing::AddGlobalTestEnvironment(
        new testing::PrivateSecretService(testing::PrivateSecretService::Bus::current)));

// A test of the running program that fixes text: its keyring is unlocked before the test begins.
class KeyringProgramTest : public RunningProgramTest {
protected:
    void SetUp() override
    {
        RunningProgramTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(keyring->startKeyring()) << qPrintable(keyring->unavailable());
    }
};

} // namespace mendra::rig
