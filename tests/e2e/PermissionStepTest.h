#pragma once
// A test of the setup window on its permission step: an installed copy of this build in places of the test's own,
// no stored preferences, and the session's accessibility switch off (the permission step, its help card 20 s in).
// The program's toolkit serves the accessibility bus anyway, so that the window can be read.
#include "accessibility/AccessibilityBus.h"
#include "install/SystemInstallPlaces.h"

#include "support/JsonFilePreferenceStore.h"
#include "support/ProgramPlaces.h"
#include "support/RunningProgram.h"
#include "support/ScopedEnv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace mendra::rig {

class PermissionStepTest : public RunningProgramTest {
protected:
    void SetUp() override
    {
        RunningProgramTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QFile::remove(JsonFilePreferenceStore::defaultPath());
        QString whyNot;
        installed = ProgramPlaces::installedCopy(SystemInstallPlaces::current(), &whyNot);
        ASSERT_TRUE(installed) << qPrintable(whyNot);
        ASSERT_TRUE(AccessibilityBus(nullptr).setEnabled(false));
    }
    void TearDown() override { AccessibilityBus(nullptr).setEnabled(true); }

    std::optional<ProgramPlaces::Installed> installed;
    const testsupport::ScopedEnv served{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"};
};

} // namespace mendra::rig
