/*
 * Drives an AccessRequester through recording fakes to pin when it prompts and when it opens the
 * pane. A first request prompts, stores a flag and the path, and leaves a delayed call in `after`,
 * which does nothing until the test runs it by hand. The flag lives in the store, so a second
 * requester over the same store no longer counts as first.
 */
#include "setup/AccessRequester.h"

#include "fix/Settings.h"
#include "setup/AccessRequest.h"
#include "support/MemoryPreferenceStore.h"

#include "fakes/ManualAfter.h"
#include "fakes/RecordingPermissionAPI.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

struct AccessRequesterTest : ::testing::Test {
    fakes::RecordingPermissionAPI api;
    MemoryPreferenceStore defaults;
    fakes::ManualAfter after;
    bool frontmost = true;

    std::unique_ptr<AccessRequester> make(QString path = QStringLiteral("/opt/Corvane"))
    {
        // The lambda reads `frontmost` when it is called, so a test may change the value after
        // building the requester; it captures the fixture, which has to outlive the requester.
        return std::make_unique<AccessRequester>(api, defaults, path, [this] { return frontmost; }, after.function());
    }
};

} // namespace

TEST_F(AccessRequesterTest, FirstRequestPromptsOnceThenOpensThePaneWhileStillInFront)
{
    auto requester = make();
    requester->request();
    EXPECT_EQ(api.calls, QStringList{"prompt"});
    EXPECT_EQ(defaults.boolean(AccessRequest::promptUsedKey), true);
    EXPECT_EQ(defaults.string(MendraSettings::promptedPathKey), "/opt/Corvane");
    EXPECT_EQ(after.delays, QList<double>{1.5});

    after.runAll();
    EXPECT_EQ(api.calls, (QStringList{"prompt", "openPane"}));

    // Every later request goes straight to the pane, and the path is written again.
    auto moved = make(QStringLiteral("/home/USER/Corvane"));
    // A new object, but the flag from the first one is still in `defaults`: no prompt and no
    // delay.
    moved->request();
    moved->request();
    EXPECT_EQ(api.calls, (QStringList{"prompt", "openPane", "openPane", "openPane"}));
    EXPECT_EQ(defaults.string(MendraSettings::promptedPathKey), "/home/USER/Corvane");
    EXPECT_TRUE(after.pending.isEmpty());
}

TEST_F(AccessRequesterTest, DelayedPaneNeedsTheRequesterAndTheFront)
{
    struct Case {
        const char* name;
        bool frontmost;
        bool destroyFirst;
        QStringList calls;
    };
    const Case cases[] = {
        {"another application came to the front", false, false, {"prompt"}},
        {"the requester is gone", true, true, {"prompt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        api.calls.clear();
        // Without this the second case would find the first one's flag and open the pane at once.
        defaults.remove(AccessRequest::promptUsedKey);
        frontmost = c.frontmost;
        auto requester = make();
        requester->request();
        if (c.destroyFirst)
            requester.reset();
        // The delayed call still runs after the requester is destroyed, so it has to notice that
        // by itself.
        after.runAll();
        EXPECT_EQ(api.calls, c.calls);
    }
}

TEST_F(AccessRequesterTest, PromptUsedIsReadAsTheStoresBoolean)
{
    // A flag stored as a string by hand still counts; an empty path is stored as it is.
    defaults.setString(AccessRequest::promptUsedKey, QStringLiteral("YES"));
    auto requester = make(QString());
    requester->request();
    EXPECT_EQ(api.calls, QStringList{"openPane"});
    EXPECT_EQ(defaults.string(MendraSettings::promptedPathKey), "");
}
