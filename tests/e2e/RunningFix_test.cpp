// The program itself on a private X session, fixing in a real text box through its fix shortcut against the
// local fixing service.
#include "support/LocalFixService.h"
#include "support/PrivateSecretService.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace mendra;
using rig::RunningProgram;
using mendra::testing::PrivateSecretService;

namespace {

// The device key goes to the Secret Service: an unlocked keyring on the session's bus, so no prompt waits.
PrivateSecretService* const secrets = static_cast<PrivateSecretService*>(
    ::testing::AddGlobalTestEnvironment(new PrivateSecretService(PrivateSecretService::Bus::current)));

const QString misspelt = QStringLiteral("teh adress untill tomorow");

} // namespace

// Escape while the request is out ends the run as cancelled: the request is dropped and the box keeps its text.
TEST(RunningFix, EscapeDuringASlowRequestCancelsTheRun)
{
    if (!rig::accessibilityUp())
        GTEST_FAIL() << "run through scripts/xsession-rig (ctest does)";
    if (const auto why = RunningProgram::logUnreadable())
        GTEST_SKIP() << qPrintable(*why);
    ASSERT_TRUE(secrets->startKeyring()) << qPrintable(secrets->unavailable());
    // The fix is answered only after 8 s, longer than the test waits.
    mendra::testing::LocalFixService service(
        {QJsonObject{{"path", "/v1/fix"}, {"delayMs", 8000}}},
        {QStringLiteral("--plain-http")});
    ASSERT_TRUE(service.ok()) << qPrintable(service.error());

    auto box = rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_text_fixture"),
                               {QStringLiteral("--text"), misspelt, QStringLiteral("--focus"), QStringLiteral("title")});
    ASSERT_TRUE(box);
    RunningProgram program;
    ASSERT_TRUE(program.start({}, {{QStringLiteral("MendraAPIBase"), service.baseURL().toString()}}))
        << qPrintable(program.log());
    // The setup window of a first launch comes up: the box goes back to the front once it has.
    ASSERT_TRUE(program.waitForLog(QStringLiteral("window: setup asked for")));
    rig::waitUntil([] { return false; }, 500);
    ASSERT_TRUE(box->activate());
    ASSERT_TRUE(rig::waitUntil([&] { return rig::focusedText(box->pid()) == misspelt; }));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+a")}));

    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+alt+g")}));
    ASSERT_TRUE(rig::waitUntil([&] { return !service.requests(QStringLiteral("/v1/fix")).empty(); }, 10000))
        << qPrintable(program.log());
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("Escape")}));

    EXPECT_TRUE(program.waitForLog(QStringLiteral("fix trigger=hotkey outcome=cancelled"), 1, 5000))
        << qPrintable(program.log());
    EXPECT_TRUE(rig::waitUntil([&] { return !service.events(QStringLiteral("abandoned")).empty(); }, 5000))
        << "the request was not dropped";
    EXPECT_EQ(service.requests(QStringLiteral("/v1/fix")).size(), 1);
    EXPECT_EQ(rig::focusedText(box->pid()), misspelt);
    EXPECT_EQ(program.log().count(QStringLiteral("fix trigger=")), 1) << qPrintable(program.log());
}
