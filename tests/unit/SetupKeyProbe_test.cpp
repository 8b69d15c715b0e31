#include "setup/SetupKeyProbe.h"

#include "fix/Settings.h"
#include "support/MemoryPreferenceStore.h"

#include "fakes/FakeKeyProbe.h"
#include "fakes/ManualAfter.h"
#include "support/QtPrinters.h"
#include "support/SetupPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

constexpr SetupFacts granted{true, true, true};
constexpr EventFlags rightAltDown = TriggerKeys::optionBit | 0x40;

// The shell's side as the key probe sees it: a setup model on the shortcut step whose changes re-sync the probe,
// and whose effects store the trigger.
struct SetupKeyProbeTest : ::testing::Test {
    fakes::FakeKeyProbe tap;
    fakes::ManualAfter after;
    MemoryPreferenceStore defaults;
    SetupKeyProbe probe{tap, defaults, after.function()};
    std::unique_ptr<SetupModel> model;
    bool visible = true;
    bool trusted = true;
    QStringList effects;

    SetupKeyProbeTest()
    {
        tap.clock = after.clock();
        MendraSettings::setTrigger(TriggerSpec::rightOption(), defaults);
        model = std::make_unique<SetupModel>(SetupFlow(granted, SetupStep::shortcut, 0, false, KeyboardKind::other),
                                             QList<TrySample>{TrySample::en}, [] { return granted; }, after.clock());
        model->schedule = after.function();
        model->defaults = &defaults;
        model->perform = [this](const SetupEffect& effect) {
            effects << effect.description();
            if (effect.kind() == SetupEffect::Kind::setTrigger)
                MendraSettings::setTrigger(*effect.spec(), defaults);
        };
        model->changed = [this] { sync(); };
    }
    void sync() { probe.sync(model.get(), visible, trusted); }
};

} // namespace

TEST_F(SetupKeyProbeTest, RunsOnlyWhileTheShortcutStepRecords)
{
    const struct {
        const char* name;
        std::optional<SetupStep> step; // none: no model
        bool visible;
        bool trusted;
        bool runs;
    } cases[] = {
        {"recording, visible, trusted", SetupStep::shortcut, true, true, true},
        {"not trusted", SetupStep::shortcut, true, false, false},
        {"window hidden", SetupStep::shortcut, false, true, false},
        {"try-it step", SetupStep::tryIt, true, true, false},
        {"no model", std::nullopt, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<SetupModel> other;
        if (c.step)
            other.emplace(SetupFlow(granted, *c.step, 0, false, KeyboardKind::other), QList<TrySample>{},
                          [] { return granted; });
        EXPECT_EQ(SetupKeyProbe::mustRun(other ? &*other : nullptr, c.visible, c.trusted), c.runs);
        probe.sync(other ? &*other : nullptr, c.visible, c.trusted);
        EXPECT_EQ(tap.isRunning(), c.runs);
    }

    tap.calls.clear();
    sync();
    sync();
    EXPECT_EQ(tap.calls, QStringList{"start"}) << "a running probe is left alone";
}

TEST_F(SetupKeyProbeTest, AKeyPressedTwiceIsConfirmedSwallowedAndEndsRecording)
{
    sync();
    after.now = 1;
    EXPECT_TRUE(tap.keyDown(79)) << "F18 becomes the candidate, so setup takes it";
    EXPECT_TRUE(tap.keyUp(79));
    EXPECT_EQ(model->flow().recorder().candidate, (TriggerSpec{79, TriggerMode::press}));
    EXPECT_TRUE(model->flow().f18Detected());
    EXPECT_FALSE(tap.keyDown(0, 0, false, QStringLiteral("a"))) << "a letter is refused and passes through";
    EXPECT_FALSE(tap.keyUp(0));
    EXPECT_EQ(model->flow().recorderMessage(), TriggerRecorder::typesText);

    after.now = 2;
    EXPECT_TRUE(tap.keyDown(79));
    EXPECT_EQ(effects, QStringList{"setTrigger(79, press)"});
    EXPECT_EQ(MendraSettings::triggerSpec(defaults), (TriggerSpec{79, TriggerMode::press}));
    EXPECT_FALSE(tap.isRunning()) << "the probe stops once a key worked";
    EXPECT_TRUE(tap.keyUp(79));

    after.advanceTo(2.7);
    EXPECT_EQ(model->flow().current(), SetupStep::tryIt);
}

// Print bound to the desktop's screenshot tool: setup says the desktop holds it instead of taking it, and it never
// becomes the trigger. The key of the current trigger is this program's own and confirms as before.
TEST_F(SetupKeyProbeTest, AKeyTheDesktopHoldsIsRefusedWithItsReason)
{
    tap.held = {105, 113};
    sync();
    EXPECT_FALSE(tap.keyDown(105)) << "not taken";
    EXPECT_EQ(model->flow().recorderMessage(), TriggerRecorder::heldText);
    EXPECT_EQ(model->flow().recorder().candidate, std::nullopt);
    EXPECT_FALSE(tap.keyDown(105));
    EXPECT_TRUE(effects.isEmpty());

    EXPECT_FALSE(tap.keyDown(0, 0, false, QStringLiteral("a")));
    EXPECT_EQ(model->flow().recorderMessage(), TriggerRecorder::typesText) << "a key that types says so first";

    MendraSettings::setTrigger({113, TriggerMode::press}, defaults);
    EXPECT_TRUE(tap.keyDown(113));
    EXPECT_EQ(effects, QStringList{"setTrigger(113, press)"});
}

TEST_F(SetupKeyProbeTest, ARightAltTapIsReportedAtItsDeadline)
{
    sync();
    after.now = 1.0;
    tap.flags(61, rightAltDown, 1.0);
    after.now = 1.1;
    tap.flags(61, 0, 1.1);
    // Due 0.25 s after the release, asked a hair later, on the probe's clock.
    ASSERT_EQ(after.delays.size(), 1);
    EXPECT_NEAR(after.delays[0], 0.26, 1e-9);
    after.advanceTo(1.35);
    EXPECT_TRUE(effects.isEmpty());
    after.advanceTo(1.4);
    // The stored trigger is a tap of right Alt, so the same tap confirms it at once.
    EXPECT_EQ(effects, QStringList{"setTrigger(61, tap)"});
    EXPECT_TRUE(model->flow().keyWorked());
    EXPECT_FALSE(tap.isRunning());
}

TEST_F(SetupKeyProbeTest, KeysClicksAndCapsLockSpoilGestures)
{
    sync();
    // A key press between the release and the deadline spoils the tap.
    tap.flags(62, TriggerKeys::controlBit | 0x2000, 1.0);
    tap.flags(62, 0, 1.1);
    tap.keyDown(0, 0, false, QStringLiteral("x"));
    after.advanceTo(2);
    EXPECT_EQ(model->flow().recorder().candidate, std::nullopt);

    // So does a mouse press.
    tap.flags(62, TriggerKeys::controlBit | 0x2000, 3.0);
    tap.flags(62, 0, 3.1);
    tap.mouseDown();
    after.advanceTo(4);
    EXPECT_EQ(model->flow().recorder().candidate, std::nullopt);

    // Caps Lock never reaches the gesture detector; it gets its own refusal.
    tap.flags(57, 0x10000, 5.0);
    EXPECT_EQ(model->flow().recorderMessage(), TriggerRecorder::capsLockText);
    EXPECT_FALSE(probe.detector().down().has_value());

    // An undisturbed tap becomes the candidate.
    tap.flags(62, TriggerKeys::controlBit | 0x2000, 6.0);
    tap.flags(62, 0, 6.1);
    after.advanceTo(7);
    EXPECT_EQ(model->flow().recorder().candidate, (TriggerSpec{62, TriggerMode::tap}));
    EXPECT_TRUE(effects.isEmpty());
}

TEST_F(SetupKeyProbeTest, TheKeyboardTypeOfEachEventReachesTheFlow)
{
    sync();
    tap.keyDown(105, 0, false, std::nullopt, 45);
    EXPECT_EQ(model->flow().keyboard(), KeyboardKind::apple);
    tap.flags(61, rightAltDown, 1.0, 40);
    EXPECT_EQ(model->flow().keyboard(), KeyboardKind::other);
}

TEST_F(SetupKeyProbeTest, NothingHappensWithoutAModelOrAfterTheProbeWentAway)
{
    sync();
    tap.flags(62, TriggerKeys::controlBit | 0x2000, 1.0);
    tap.flags(62, 0, 1.1);
    model.reset();
    EXPECT_FALSE(tap.keyDown(79));
    tap.flags(61, rightAltDown, 2.0);
    after.advanceTo(5); // the pending tick finds no model
    EXPECT_TRUE(effects.isEmpty());

    fakes::FakeKeyProbe other;
    std::function<void()> pending;
    {
        SetupKeyProbe gone(other, defaults, [&](double, std::function<void()> work) { pending = std::move(work); });
        SetupModel kept(SetupFlow(granted, SetupStep::shortcut, 0, false, KeyboardKind::other), QList<TrySample>{},
                        [] { return granted; });
        gone.sync(&kept, true, true);
        other.flags(62, TriggerKeys::controlBit | 0x2000, 1.0);
        other.flags(62, 0, 1.1);
        ASSERT_TRUE(pending);
    }
    EXPECT_FALSE(other.isRunning()) << "the probe stops with its owner";
    pending(); // a tick scheduled before the owner went away does nothing
}
