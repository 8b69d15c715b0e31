/*
 * Drives the double-tap detector with timed modifier, key and mouse events and checks when it
 * fires and which state it is left in. Events carry their own times, so the traces run without a
 * clock or waiting. TapEventTranslation is tested as the step that turns raw flags and system
 * events into such events, and TapDispatcher as the owner that feeds them to a detector between
 * start and stop. The detector keeps its state from one event to the next, so the order of events
 * matters throughout.
 */
#include "triggers/DoubleTapDetector.h"
#include "triggers/TapDispatcher.h"
#include "triggers/TapEventTranslation.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mendra;

namespace {

using Kind = DoubleTapDetector::State::Kind;
using State = DoubleTapDetector::State;

const ModifierKeys nothing;
const ModifierKeys option = ModifierKeys::option;
const ModifierKeys command = ModifierKeys::command;
const ModifierKeys shiftOption{ModifierKeys::shift, ModifierKeys::option};

// The event carries the full set of modifiers held at that moment, not the one that changed. A
// release is therefore an event with a smaller or empty set.
TapEvent mods(ModifierKeys keys, double at)
{
    return TapEvent::modifiers(keys, at);
}

// Press and release of the target with nothing else held.
std::vector<TapEvent> tapOf(ModifierKeys keys, double down, double up)
{
    return {mods(keys, down), mods(nothing, up)};
}

// Joins traces so that a gesture reads as a sum of taps. It only appends, so the parts have to be
// written in time order.
std::vector<TapEvent> operator+(std::vector<TapEvent> a, const std::vector<TapEvent>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Takes the detector by reference so that the caller can look at the final state afterwards. The
// times are copied from the events without arithmetic, which is why they can be compared exactly.
std::vector<double> fireTimes(DoubleTapDetector& detector, const std::vector<TapEvent>& events)
{
    std::vector<double> fires;
    for (const TapEvent& event : events)
        if (detector.handle(event) == TapOutput::fire)
            fires.push_back(event.at());
    return fires;
}

} // namespace

TEST(DoubleTapDetector, EventTraces)
{
    // The cases pin three limits. The whole gesture, from first press to second release, may take
    // 0.35 s but not 0.36 s. A single hold of 0.26 s is no tap, even when the gesture as a whole
    // fits, as with a second tap from 0.06 to 0.32. After a fire at 0.3, a tap at 0.5 is absorbed
    // into the burst, while one at 0.8 begins a new gesture.
    const struct {
        const char* name;
        TapModifier target;
        std::vector<TapEvent> events;
        std::vector<double> fires;
        // The state after the last event. It tells apart traces that do not fire for different
        // reasons, such as idle, where a new tap can begin, and dirty, which lasts until the
        // modifiers are released.
        State end;
    } cases[] = {
        {"two quick taps fire at the second release", TapModifier::option,
         tapOf(option, 0.0, 0.1) + tapOf(option, 0.2, 0.3), {0.3}, State::burst(0.3, false)},
        {"the whole gesture just inside the window", TapModifier::option,
         tapOf(option, 0.0, 0.1) + tapOf(option, 0.2, 0.35), {0.35}, State::burst(0.35, false)},
        {"the second release at 0.36: over the window, no fire", TapModifier::option,
         tapOf(option, 0.0, 0.1) + tapOf(option, 0.2, 0.36), {}, State::idle()},
        {"a first hold of 0.26 s: no tap; the next press starts a new first tap", TapModifier::option,
         tapOf(option, 0.0, 0.26) + std::vector{mods(option, 0.3)}, {}, State::firstDown(0.3)},
        {"second press over the window after the first press starts a new first tap", TapModifier::option,
         tapOf(option, 0.0, 0.1) + std::vector{mods(option, 0.5)}, {}, State::firstDown(0.5)},
        {"a second tap held too long", TapModifier::command, tapOf(command, 0.0, 0.05) + tapOf(command, 0.06, 0.32),
         {}, State::idle()},
        {"a third tap 0.2 s after the fire is absorbed", TapModifier::option,
         tapOf(option, 0.0, 0.1) + tapOf(option, 0.2, 0.3) + tapOf(option, 0.5, 0.55), {0.3},
         State::burst(0.55, false)},
        {"0.5 s after the burst a new double tap fires again", TapModifier::option,
         tapOf(option, 0.0, 0.1) + tapOf(option, 0.2, 0.3) + tapOf(option, 0.8, 0.85) + tapOf(option, 0.9, 1.0),
         {0.3, 1.0}, State::burst(1.0, false)},
        {"Shift joins: dirty until every modifier is up", TapModifier::option,
         {mods(option, 0), mods(shiftOption, 0.05), mods(option, 0.1), mods(nothing, 0.15)}, {}, State::idle()},
        {"Shift joins between the taps: no fire", TapModifier::option,
         tapOf(option, 0, 0.05) + std::vector{mods(shiftOption, 0.1), mods(option, 0.12), mods(nothing, 0.15)},
         {}, State::idle()},
        {"a key typed while Option is held: dirty", TapModifier::option,
         {mods(option, 0), TapEvent::keyDown(0.05)}, {}, State::dirty()},
        {"a key typed with nothing held: idle", TapModifier::option,
         {mods(option, 0), mods(nothing, 0.05), TapEvent::keyDown(0.1)}, {}, State::idle()},
        {"a mouse click between the taps makes the second press a new first press", TapModifier::option,
         tapOf(option, 0.0, 0.1) + std::vector{TapEvent::mouseDown(0.15)} + tapOf(option, 0.2, 0.3), {},
         State::firstUp(0.2)},
        {"a repeated flags event with the same keys changes nothing", TapModifier::option,
         {mods(option, 0.0), mods(option, 0.05), mods(nothing, 0.1), mods(nothing, 0.12), mods(option, 0.2),
          mods(nothing, 0.3)},
         {0.3}, State::burst(0.3, false)},
        {"a Command double tap on the Option detector", TapModifier::option,
         tapOf(command, 0.0, 0.1) + tapOf(command, 0.2, 0.3), {}, State::idle()},
        {"dirty stays dirty through a target press", TapModifier::option,
         {mods(shiftOption, 0), mods(option, 0.05)}, {}, State::dirty()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new detector for each case, so that no burst or dirty state leaks into the next trace.
        DoubleTapDetector detector(c.target);
        EXPECT_EQ(fireTimes(detector, c.events), c.fires);
        EXPECT_EQ(detector.state(), c.end);
    }
}

TEST(DoubleTapDetector, StatesAlongAQuickDoubleTap)
{
    DoubleTapDetector detector(TapModifier::command);
    // Shows which times each state keeps. firstUp still holds the press at 1.0, not the release at
    // 1.1, because the gesture is measured from the first press. secondDown adds its own press
    // time for the hold limit. In a burst a press only sets the flag, and the following release
    // moves the time from 1.3 to 1.5.
    const std::pair<TapEvent, State> steps[] = {
        {mods(command, 1.0), State::firstDown(1.0)},
        {mods(nothing, 1.1), State::firstUp(1.0)},
        {mods(command, 1.2), State::secondDown(1.0, 1.2)},
        {mods(nothing, 1.3), State::burst(1.3, false)},
        {mods(command, 1.4), State::burst(1.3, true)},
        {mods(nothing, 1.5), State::burst(1.5, false)},
    };
    for (const auto& [event, state] : steps) {
        detector.handle(event);
        EXPECT_EQ(detector.state(), state) << event.at();
    }
}

TEST(TapEventTranslation, FlagsChangesAndSystemEvents)
{
    using namespace TapEventTranslation;
    // Caps Lock counts as a typed key, not as a modifier, whether its flag is on or off and even
    // with Option held. It therefore spoils a tap in progress.
    EXPECT_EQ(flagsChanged(capsLockKeyCode, 0, 1.5), TapEvent::keyDown(1.5));
    EXPECT_EQ(flagsChanged(capsLockKeyCode, 0x10000 | optionBit, 1.5), TapEvent::keyDown(1.5));
    // The extra low bits are dropped, so the result equals plain Option. Without that, the
    // detector would see a set that differs from its target.
    EXPECT_EQ(flagsChanged(58, optionBit | 0x20 | 0x40, 2.0), TapEvent::modifiers(ModifierKeys::option, 2.0));
    EXPECT_EQ(flagsChanged(58, shiftBit | optionBit | functionBit, 2.0),
              TapEvent::modifiers({ModifierKeys::shift, ModifierKeys::option, ModifierKeys::function}, 2.0));
    EXPECT_EQ(flagsChanged(55, controlBit | commandBit | 0x2001, 2.0),
              TapEvent::modifiers({ModifierKeys::control, ModifierKeys::command}, 2.0));
    EXPECT_EQ(flagsChanged(58, 0x207F, 2.0), TapEvent::modifiers({}, 2.0)) << "side bits alone are nothing";
    EXPECT_EQ(systemDefined(8, 3.0), TapEvent::keyDown(3.0));
    // Of the codes tried here only 8 becomes an event; the others give nothing to pass on.
    EXPECT_EQ(systemDefined(7, 3.0), std::nullopt);
    EXPECT_EQ(systemDefined(-8, 3.0), std::nullopt);
    // The two sets share no member, and their values 5 and 26 add up to 31, so the five modifiers
    // occupy five separate bits.
    EXPECT_EQ(ModifierKeys(shiftOption).rawValue(), 5);
    EXPECT_EQ(ModifierKeys({ModifierKeys::control, ModifierKeys::command, ModifierKeys::function}).rawValue(), 26);
}

TEST(TapDispatcher, FeedsItsDetectorAndFiresOnlyWhileStarted)
{
    int fired = 0;
    TapDispatcher dispatcher([&] { ++fired; });
    // One list with the same times is replayed three times, so a different outcome can only come
    // from the dispatcher's own state.
    const auto doubleTap = tapOf(option, 0.0, 0.1) + tapOf(option, 0.2, 0.3);

    for (const TapEvent& event : doubleTap)
        dispatcher.receive(event);
    EXPECT_EQ(fired, 0) << "no detector before start";

    dispatcher.start(TapModifier::option);
    // Fatal, because the detector is dereferenced right below.
    ASSERT_TRUE(dispatcher.detector());
    EXPECT_EQ(dispatcher.detector()->state(), State::idle());
    for (const TapEvent& event : doubleTap)
        dispatcher.receive(event);
    EXPECT_EQ(fired, 1);

    // The replay left the old detector in a burst. Starting again has to replace it, not just
    // change its target, or the old state and times would carry over.
    dispatcher.start(TapModifier::command);
    EXPECT_EQ(dispatcher.detector()->target(), TapModifier::command);
    EXPECT_EQ(dispatcher.detector()->state(), State::idle()) << "a fresh detector";
    for (const TapEvent& event : doubleTap)
        dispatcher.receive(event);
    // Still one: the Option taps reach a detector that now waits for Command.
    EXPECT_EQ(fired, 1);

    dispatcher.stop();
    EXPECT_FALSE(dispatcher.detector());
}
