// xsession-rig: --no-a11y
// The fix shortcut on a real X server: registered with passive grabs, found taken when another client holds it,
// and fired by XTest keys.
#include "keyboard/X11HotKeys.h"
#include "keyboard/X11HotkeyProbe.h"
#include "keyboard/X11ShortcutRegistry.h"

#include "fakes/RecordingLogSink.h"
#include "support/MemoryPreferenceStore.h"
#include "triggers/ShortcutStore.h"
#include "triggers/Trigger.h"

#include <gtest/gtest.h>

// Last: Xlib's macros would spoil the headers above.
#include "X11TestRig.h"

using namespace mendra;
using namespace mendra::e2e;

namespace {

// The default when nothing is recorded. The tests grab and type it as Ctrl+Alt+G, so the masks
// given to `OtherClient` and the keys pressed below must stay in step with it.
const HotkeyCombo controlOptionG = HotkeyCombo::primary();
// The alternative the probe proposes once the default is taken. For another X client it is the
// same key with Mod4 added to Ctrl and Alt.
const HotkeyCombo controlOptionCommandG = HotkeyCombo::fallbacks().constFirst();
// Stands for a user's own choice. It must be the combination the driver produces with `Keys::k`,
// since that is how the tests fire it.
const HotkeyCombo controlOptionK{40, HotkeyCombo::control | HotkeyCombo::option};
constexpr auto fixSelection = ShortcutRegistry::Name::fixSelection;

// Each test gets a fresh log sink and keyboard driver. Probes and registries log into the sink, so
// a test can check both that something was logged and that nothing was.
class FixShortcut : public ::testing::Test {
protected:
    X11HotkeyProbe probeRecording(std::optional<HotkeyCombo> recorded)
    {
        // The lambda holds its own copy of `recorded`, because the probe calls it after this
        // function has returned.
        return X11HotkeyProbe([recorded] { return recorded; }, Logger(sink, LogCategory::install));
    }

    // Ctrl+Alt+G as typed on the keyboard, G held for `holdMs`.
    void typeControlOptionG(int holdMs = 40) { typeControlOption(Keys::g, holdMs); }
    // The modifiers go down before the key, since a passive grab matches the modifiers held at the
    // moment of the key press. They come up in reverse order, after the key.
    void typeControlOption(int key, int holdMs = 40)
    {
        driver.press(Keys::leftControl);
        driver.press(Keys::leftAlt);
        driver.tap(key, holdMs);
        driver.release(Keys::leftAlt);
        driver.release(Keys::leftControl);
    }
    // Whether a press of Ctrl+Alt and `key` reaches `fired` (one more press counted) within a while.
    bool fires(int key, const int& fired)
    {
        // `fired` is a reference to the caller's counter, which the handler raises during the
        // wait. A false answer comes only after the full wait, so each expected miss costs that
        // long.
        const int before = fired;
        typeControlOption(key);
        return waitUntil([&] { return fired > before; }, 1000);
    }

    fakes::RecordingLogSink sink;
    XTestDriver driver;
};

TEST_F(FixShortcut, HeldByAnotherClientItIsReportedTakenWithTheFreeAlternative)
{
    OtherClient other;
    // The X server refuses a second client's grab of the same key and modifiers, so this one has
    // to be in place before `add` is tried.
    other.grab(Keys::g, ControlMask | Mod1Mask);

    const auto hotKeys = X11HotKeys::open();
    ASSERT_TRUE(hotKeys);
    int fired = 0;
    EXPECT_EQ(hotKeys->add(controlOptionG, [&fired] { ++fired; }), HotkeyAvailability::takenByApp);
    // A refused `add` must leave no entry behind, or the shortcut would look registered while its
    // keys go elsewhere.
    EXPECT_FALSE(hotKeys->contains(controlOptionG));

    X11HotkeyProbe probe = probeRecording(controlOptionG);
    const std::optional<ShortcutCheck> check = probe.checkCurrent();
    ASSERT_TRUE(check);
    EXPECT_EQ(check->taken, controlOptionG);
    EXPECT_EQ(check->reason, HotkeyAvailability::takenByApp);
    EXPECT_EQ(check->suggestion, controlOptionCommandG);
    EXPECT_EQ(check->message(KeyboardKind::other), QStringLiteral("Ctrl+Alt+G is already used by another app."));

    // The other client's grab gets the key, not us.
    typeControlOptionG();
    // A missing event cannot be waited for, so time is given for a stray one to arrive before the
    // count is read.
    pump(200);
    EXPECT_EQ(fired, 0);
}

TEST_F(FixShortcut, WithEveryCandidateTakenThereIsNoSuggestion)
{
    OtherClient other;
    other.grab(Keys::g, ControlMask | Mod1Mask);
    // With the fallback grabbed as well, the check still reports the conflict but has nothing to
    // offer in its place.
    other.grab(Keys::g, ControlMask | Mod1Mask | Mod4Mask);

    const auto check = probeRecording(controlOptionG).checkCurrent();
    ASSERT_TRUE(check);
    EXPECT_FALSE(check->suggestion);
}

TEST_F(FixShortcut, WhenFreeItFiresOncePerPressWithNumLockOnToo)
{
    // This probe must also leave no grab of its own behind: the `add` below expects the shortcut
    // to be free.
    EXPECT_FALSE(probeRecording(controlOptionG).checkCurrent()) << "nobody holds it";

    const auto hotKeys = X11HotKeys::open();
    ASSERT_TRUE(hotKeys);
    int fired = 0;
    ASSERT_EQ(hotKeys->add(controlOptionG, [&fired] { ++fired; }), HotkeyAvailability::free);

    // The pause after the keys come up lets a wrong second report arrive too, so the exact counts
    // below would catch it.
    const auto chord = [this](int holdMs) {
        typeControlOptionG(holdMs);
        pump(150);
    };
    chord(40);
    EXPECT_EQ(fired, 1);

    // The key is held for 600, well past the 200 set here, so repeats arrive during one press. The
    // count may still go only from 1 to 2.
    driver.setAutoRepeat(200, 30);
    chord(600);
    EXPECT_EQ(fired, 2) << "a held shortcut reports once, not once per repeat";

    // Num Lock adds a modifier to the key event, and a grab for exactly Ctrl+Alt would not match
    // it. The second tap switches it off again for the steps that follow.
    driver.tap(Keys::numLock, 30);
    chord(40);
    driver.tap(Keys::numLock, 30);
    pump(50);
    EXPECT_EQ(fired, 3);

    driver.tap(Keys::g, 40);
    pump(100);
    EXPECT_EQ(fired, 3) << "G alone is no shortcut";

    // A probe is another client, so our own registration shows as taken.
    EXPECT_EQ(probeRecording(controlOptionG).availability(controlOptionG), HotkeyAvailability::takenByApp);

    // The probe shows that the server has let the grab go, and the chord after it that the handler
    // is no longer called.
    hotKeys->remove(controlOptionG);
    EXPECT_EQ(probeRecording(controlOptionG).availability(controlOptionG), HotkeyAvailability::free);
    chord(40);
    EXPECT_EQ(fired, 3);
}

// However the keys come up, the next press fires again: many people let go of Ctrl and Alt before G, and then
// G's release carries no shortcut modifiers.
TEST_F(FixShortcut, EveryReleaseOrderLeavesTheShortcutReadyForTheNextPress)
{
    const auto hotKeys = X11HotKeys::open();
    ASSERT_TRUE(hotKeys);
    int fired = 0;
    ASSERT_EQ(hotKeys->add(controlOptionG, [&fired] { ++fired; }), HotkeyAvailability::free);

    const struct {
        const char* name;
        QList<int> releases;
    } orders[] = {
        {"key first", {Keys::g, Keys::leftAlt, Keys::leftControl}},
        {"modifiers first", {Keys::leftControl, Keys::leftAlt, Keys::g}},
        {"interleaved", {Keys::leftAlt, Keys::g, Keys::leftControl}},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        // The first press shows that the previous order left nothing stuck, the next two that this
        // order's own releases make the shortcut ready again.
        for (int press = 1; press <= 3; ++press) {
            const int before = fired;
            driver.press(Keys::leftControl);
            driver.press(Keys::leftAlt);
            driver.press(Keys::g);
            // The report is awaited while the keys are still down, so it comes from the press and
            // not from a release.
            ASSERT_TRUE(waitUntil([&] { return fired == before + 1; }, 5000)) << "press " << press;
            for (const int key : order.releases)
                driver.release(key);
            pump(50);
        }
    }
    // Three orders of three presses. `before` is read anew each round, so an extra report on
    // release would pass the waits above and show only in this total.
    EXPECT_EQ(fired, 9);
}

// As the program composes it: nothing recorded, so the defaults are what is grabbed.
TEST_F(FixShortcut, TheRegistryGrabsTheDefaultsWhenNothingIsRecorded)
{
    MemoryPreferenceStore defaults;
    X11ShortcutRegistry registry(defaults, Logger(sink, LogCategory::app));
    EXPECT_EQ(registry.shortcut(fixSelection), controlOptionG);
    EXPECT_EQ(registry.shortcut(ShortcutRegistry::Name::boxProbe), ShortcutRegistry::boxProbeDefault);
    int fired = 0;
    registry.onKeyDown(fixSelection, [&fired] { ++fired; });
    // The message after `<<` is evaluated only on failure, when there is a line, so `front()` is
    // not called on an empty list.
    EXPECT_TRUE(sink.lines.empty()) << sink.lines.front().message.toStdString();

    typeControlOptionG();
    pump(150);
    EXPECT_EQ(fired, 1);

    // The registry is still alive here, so the grab goes with the handler and not with the
    // registry's destruction.
    registry.removeHandler(fixSelection);
    EXPECT_EQ(probeRecording(controlOptionG).availability(controlOptionG), HotkeyAvailability::free);
}

TEST_F(FixShortcut, TheRecordedShortcutIsReadBackAtStart)
{
    MemoryPreferenceStore defaults;
    // Written before the registry exists, so it is found at construction and not through a change
    // notice.
    ShortcutStore::write(defaults, fixSelection, controlOptionK);
    X11ShortcutRegistry registry(defaults, Logger(sink, LogCategory::app));
    EXPECT_EQ(registry.shortcut(fixSelection), controlOptionK);
    int fired = 0;
    registry.onKeyDown(fixSelection, [&fired] { ++fired; });

    EXPECT_TRUE(fires(Keys::k, fired));
    EXPECT_FALSE(fires(Keys::g, fired));
    EXPECT_EQ(probeRecording(controlOptionG).availability(controlOptionG), HotkeyAvailability::free);
}

TEST_F(FixShortcut, RecordingGrabsTheNewShortcutAtOnceAndLetsTheOldOneGo)
{
    MemoryPreferenceStore defaults;
    X11ShortcutRegistry registry(defaults, Logger(sink, LogCategory::app));
    int fired = 0;
    registry.onKeyDown(fixSelection, [&fired] { ++fired; });

    ASSERT_EQ(registry.record(fixSelection, controlOptionK), HotkeyAvailability::free);
    EXPECT_EQ(ShortcutStore::read(defaults, fixSelection), ShortcutStore::Recorded{controlOptionK});
    EXPECT_TRUE(fires(Keys::k, fired));
    EXPECT_FALSE(fires(Keys::g, fired));
    EXPECT_EQ(probeRecording(controlOptionG).availability(controlOptionG), HotkeyAvailability::free);

    // Held by another program: refused, and the shortcut in force stays in force.
    OtherClient other;
    // Possible only because recording Ctrl+Alt+K released this grab. The client keeps it to the
    // end of the test.
    other.grab(Keys::g, ControlMask | Mod1Mask);
    EXPECT_EQ(registry.record(fixSelection, controlOptionG), HotkeyAvailability::takenByApp);
    EXPECT_EQ(registry.shortcut(fixSelection), controlOptionK);
    EXPECT_TRUE(fires(Keys::k, fired));

    // No shortcut at all: nothing is grabbed, and that is kept too.
    ASSERT_EQ(registry.record(fixSelection, std::nullopt), HotkeyAvailability::free);
    // An empty recorded shortcut is a choice of its own: the answer is none, not the default that
    // an empty store gives.
    EXPECT_EQ(registry.shortcut(fixSelection), std::nullopt);
    EXPECT_EQ(ShortcutStore::read(defaults, fixSelection), ShortcutStore::Recorded{});
    EXPECT_FALSE(fires(Keys::k, fired));
    EXPECT_EQ(probeRecording(controlOptionK).availability(controlOptionK), HotkeyAvailability::free);
    EXPECT_TRUE(sink.lines.empty()) << sink.lines.front().message.toStdString();
}

TEST_F(FixShortcut, AShortcutStoredByAnotherProcessIsGrabbedAsSoonAsThePreferencesShowIt)
{
    MemoryPreferenceStore defaults;
    X11ShortcutRegistry registry(defaults, Logger(sink, LogCategory::app));
    int fired = 0;
    registry.onKeyDown(fixSelection, [&fired] { ++fired; });

    // As the preference file's watcher reports an outside write.
    ShortcutStore::write(defaults, fixSelection, controlOptionK);
    // `record` is not called here, so the registry has to learn of the change from the store
    // itself.
    EXPECT_TRUE(fires(Keys::k, fired));
    EXPECT_FALSE(fires(Keys::g, fired));

    // Taken away again: the default comes back.
    defaults.remove(ShortcutStore::key(fixSelection));
    EXPECT_TRUE(fires(Keys::g, fired));
    EXPECT_FALSE(fires(Keys::k, fired));
}

TEST_F(FixShortcut, AShortcutFreedByItsHolderCanBeRegistered)
{
    // Held by pointer so that the client can be ended in the middle of the test. The server drops
    // a client's passive grabs when its connection closes.
    auto other = std::make_unique<OtherClient>();
    other->grab(Keys::g, ControlMask | Mod1Mask);
    const auto hotKeys = X11HotKeys::open();
    ASSERT_TRUE(hotKeys);
    ASSERT_EQ(hotKeys->add(controlOptionG, [] {}), HotkeyAvailability::takenByApp);

    other.reset();

    // The same `X11HotKeys` object is asked again, so the earlier refusal must not be remembered.
    EXPECT_EQ(hotKeys->add(controlOptionG, [] {}), HotkeyAvailability::free);
}

TEST_F(FixShortcut, AKeyWithoutAPlaceOnTheKeyboardIsUnknownAndLogged)
{
    // Control with the fn key itself; despite the name there is no G in it.
    const HotkeyCombo fnG{TriggerKeys::fn, HotkeyCombo::control};

    X11HotkeyProbe probe = probeRecording(fnG);
    EXPECT_EQ(probe.availability(fnG), HotkeyAvailability::unknown);
    // No check comes back for a free shortcut or for an unknown one, so an empty result alone does
    // not prove that the shortcut is free.
    EXPECT_FALSE(probe.checkCurrent()) << "an unknown answer never warns";
    // Stops the test here if nothing was logged, since `front()` below needs a line.
    ASSERT_FALSE(sink.lines.empty());
    EXPECT_EQ(sink.lines.front().level, LogLevel::error);
    EXPECT_EQ(sink.lines.front().category, LogCategory::install);
    EXPECT_EQ(sink.lines.front().message, QStringLiteral("hotkey probe ⌃key 63: XGrabKey error 0"));
}

} // namespace
