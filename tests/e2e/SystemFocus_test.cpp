// The focus adapter and the clipboard route's own pieces together against a Qt window in the rig: the box
// in front is found over the accessibility bus, a copy pressed into it is read through the clipboard and the
// user's clipboard goes back, a paste lands, and a focus that moved is seen as moved.
#include "LinuxDesktop.h"
#include "accessibility/AtspiPasteFocus.h"
#include "capture/PasteCapture.h"
#include "fakes/AwaitResult.h"
#include "fakes/RecordingLogSink.h"
#include "support/Sleeper.h"

#include "support/QtPrinters.h"
#include "support/RigApps.h"
#include "support/RigClipboard.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

const QString boxText = QStringLiteral("I saw teh cat \U0001F600 today");
const QString qtFixture = QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_text_fixture");

class SystemFocusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig::accessibilityUp())
            GTEST_FAIL() << "run through scripts/xsession-rig (ctest does)";
        ASSERT_TRUE(desktop.clipboard);
        app = rig::App::start(qtFixture, {QStringLiteral("--text"), boxText});
        ASSERT_TRUE(app);
        ASSERT_TRUE(app->activate());
        // The box with the focus, once the bus shows it.
        ASSERT_TRUE(rig::waitUntil([&] {
            std::tie(focus, range) = desktop.focus.focus(qint32(app->pid()));
            return focus && focus->value() == boxText;
        }));
    }

    BoxField& box() { return dynamic_cast<BoxField&>(*focus); }

    e2e::ClipboardDesktop desktop;
    std::unique_ptr<rig::App> app;
    std::shared_ptr<PasteFocus> focus;
    std::optional<TextSpan> range;
};

} // namespace

TEST_F(SystemFocusTest, FindsTheFocusedBoxOfTheApplicationInFront)
{
    EXPECT_EQ(desktop.focus.frontmostPID(), qint32(app->pid()));
    EXPECT_TRUE(range);
    EXPECT_EQ(focus->focusCheck(), FocusCheck::same);
    EXPECT_TRUE(focus->isSameFocus());
    EXPECT_EQ(box().role(), AttributeRead::value(QStringLiteral("AXTextField")));
    EXPECT_EQ(box().characterCount(), boxText.size());
    EXPECT_TRUE(box().labels().value_or(QStringList()).contains(QStringLiteral("Title")));
    EXPECT_FALSE(box().secureInputEnabled());

    ASSERT_TRUE(box().setSelectedRange({6, 3}));
    EXPECT_EQ(box().selectedRange(), (TextSpan{6, 3}));
    EXPECT_EQ(focus->axSelectedText(), QStringLiteral("teh"));

    // No switch turns an application's accessibility on from outside: no waiting follows.
    EXPECT_FALSE(desktop.focus.enableAccessibility(qint32(app->pid())));
    // A process with nothing on the bus has no focus.
    EXPECT_FALSE(desktop.focus.focus(1).first);
}

TEST_F(SystemFocusTest, CopyPressedIntoTheBoxIsReadAndTheUsersClipboardGoesBack)
{
    ASSERT_TRUE(rig::xclipWrite("the user's clipboard"));
    ASSERT_TRUE(rig::waitUntil([] { return rig::xclipRead(QStringLiteral("UTF8_STRING")) == "the user's clipboard"; }));
    ASSERT_TRUE(box().setSelectedRange({6, 3}));

    fakes::RecordingLogSink sink;
    const PasteCapture capture(desktop.store, desktop.keys, std::make_shared<RealSleeper>(), PasteTiming(),
                               Logger(sink, LogCategory::paste));
    const auto copied = fakes::awaitResult(capture.copy(focus));
    ASSERT_TRUE(copied) << "copy failed";
    EXPECT_EQ(*copied, PasteCapture::Outcome::copied({QStringLiteral("teh"), {}, CopyFormat::plain}));
    EXPECT_EQ(rig::xclipRead(QStringLiteral("UTF8_STRING")), "the user's clipboard");
}

TEST_F(SystemFocusTest, PastePressedAfterSelectAllReplacesTheBox)
{
    const QString fixed = QStringLiteral("I saw the cat \U0001F600 today");
    ASSERT_TRUE(desktop.store->write({fixed, {}, CopyFormat::plain}));
    EXPECT_EQ(desktop.keys->press(BoxKey::selectAll, *focus), KeyPress::posted);
    ASSERT_TRUE(rig::waitUntil([&] { return box().selectedRange() == TextSpan{0, boxText.size()}; }, 5000));
    EXPECT_EQ(desktop.keys->press(BoxKey::paste, *focus), KeyPress::posted);
    // The window fetches the text from us while the event loop runs.
    EXPECT_TRUE(rig::waitUntil([&] { return focus->value() == fixed; }, 5000)) << focus->value()->toStdString();
    EXPECT_EQ(desktop.keys->press(BoxKey::rightArrow, *focus), KeyPress::posted);
}

TEST_F(SystemFocusTest, FocusThatMovedIsSeenAsMovedAndNothingIsPressedIntoIt)
{
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("Tab")}));
    ASSERT_TRUE(rig::waitUntil([&] { return focus->focusCheck() == FocusCheck::moved; }, 5000));
    EXPECT_FALSE(focus->isSameFocus());
    EXPECT_EQ(desktop.keys->press(BoxKey::paste, *focus), KeyPress::refused);

    // Another application in front.
    auto other = rig::App::start(qtFixture, {QStringLiteral("--title"), QStringLiteral("Other")});
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->activate());
    ASSERT_TRUE(app->activate());
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("shift+Tab")}));
    ASSERT_TRUE(rig::waitUntil([&] { return focus->focusCheck() == FocusCheck::same; }, 5000));
    ASSERT_TRUE(other->activate());
    EXPECT_EQ(focus->focusCheck(), FocusCheck::moved);
    EXPECT_EQ(desktop.focus.frontmostPID(), qint32(other->pid()));
}
