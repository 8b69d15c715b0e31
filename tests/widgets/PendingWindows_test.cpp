#include "PendingWindows.h"

#include "fakes/FakeAccessibilityTrust.h"
#include "fakes/RecordingLogSink.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(PendingWindows, LocationsOfACopy)
{
    const QString home = QStringLiteral("/home/ann");
    const QString downloads = QStringLiteral("/home/ann/Downloads");
    const struct {
        QString path;
        QString expected;
    } cases[] = {
        {"/opt/Corvane", "applications"},
        {"/opt", "other"},
        {"/optional/Corvane", "other"},
        {"/home/ann/Applications/Corvane", "userApplications"},
        {"/home/ann/Applications Extra/Corvane", "other"},
        {"/home/ann/Downloads/Corvane", "downloads"},
        {"/media/ann/STICK/Corvane", "diskImage"},
        {"/run/media/ann/STICK/Corvane", "diskImage"},
        {"/home/ann/src/mendra/build/Corvane", "other"},
        {"/home/ann/Applications/../src/Corvane", "other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(PendingWindows::location(c.path, home, downloads), c.expected);
    }
    EXPECT_EQ(PendingWindows::loggable("/home/ann/src/build/Corvane", home), "~/src/build/Corvane");
    EXPECT_EQ(PendingWindows::loggable("/home/anna/Corvane", home), "/home/anna/Corvane");
    EXPECT_EQ(PendingWindows::loggable("/opt/Corvane", home), "/opt/Corvane");
}

TEST(PendingWindows, FactsAreMeasuredAndNoWindowOpens)
{
    fakes::FakeAccessibilityTrust trust;
    fakes::RecordingLogSink sink;
    int tapChecks = 0;
    const auto windows = [&](const QString& path, bool noMoveCheck) {
        return PendingWindows(path, "/home/ann", noMoveCheck, trust, [&] { ++tapChecks; return true; },
                              Logger(sink, LogCategory::app));
    };
    EXPECT_EQ(windows("/home/ann/src/Corvane", false).setupFacts(), (SetupFacts{false, false, false}));
    EXPECT_EQ(tapChecks, 0); // the tap is never tried while not trusted
    trust.trusted = true;
    EXPECT_EQ(windows("/home/ann/src/Corvane", true).setupFacts(), (SetupFacts{true, true, true}));
    EXPECT_EQ(windows("/opt/Corvane", false).setupFacts(), (SetupFacts{true, true, true}));
    auto shown = windows("/opt/Corvane", false);
    shown.showSettings();
    EXPECT_FALSE(shown.frontFirstVisible());
    EXPECT_TRUE(sink.contains("window: settings asked for"));
}
