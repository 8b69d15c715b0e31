/*
 * Replays timed key events through the detector of modifier taps and the matcher that answers for
 * one trigger spec. No real clock is involved: presses, releases and ticks carry their own times
 * in seconds, so the limits can be hit exactly. A single tap is reported after the wait for a
 * second press has run out, which takes a later event or a tick to notice, while a double tap is
 * reported at its second release. The matcher gets the same events and answers whether a gesture
 * that fits its spec has just been completed.
 */
#include "triggers/ModifierGestureDetector.h"
#include "triggers/ModifierTriggerMatcher.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <variant>
#include <vector>

using namespace mendra;

namespace {

constexpr quint16 rOpt = TriggerKeys::rightOption;
constexpr quint16 lOpt = TriggerKeys::leftOption;
constexpr quint16 rCmd = TriggerKeys::rightCommand;
constexpr quint16 lShift = TriggerKeys::leftShift;

// The flags word while `code` is down, plus any other bits.
EventFlags held(quint16 code, EventFlags extra = 0)
{
    // The optional is dereferenced without a check, so code must be one of the modifier keys.
    const auto bits = *TriggerKeys::modifierBits(code);
    return bits.any | bits.side | extra;
}

// A lock state and not a held key: it stays in the flags after the key is let go, so the traces
// pass it with both the press and the release of another key.
constexpr EventFlags capsLockOn = 0x10000;

// One change of the modifier keys. The code names the key that changed and the flags give the
// state after the change; whether it was a press or a release has to be read from the two
// together.
struct Flags {
    double at;
    quint16 code;
    EventFlags flags;
};
// A timer call, which brings nothing but the current time and lets a waiting tap fall due.
struct Tick {
    double at;
};
// Stands for input other than a modifier change, such as an ordinary key press. It carries no
// time.
struct Interrupt {};
using Step = std::variant<Flags, Tick, Interrupt>;

// Press and release of one modifier key with nothing else held.
std::vector<Step> tapOf(quint16 code, double down, double up)
{
    return {Flags{down, code, held(code)}, Flags{up, code, 0}};
}

// Joins two traces without shifting their times, so the caller picks times for the second part
// that continue the first.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string describe(const QList<ModifierGesture>& gestures)
{
    // One event can report several gestures, which are joined by commas. An empty list gives an
    // empty string, the mark for "nothing" in the expected outputs.
    QStringList parts;
    for (const auto& gesture : gestures)
        parts.append(gesture.description());
    return parts.join(u',').toStdString();
}

// Runs the steps and lists what each reported, "" for nothing: one string per step.
std::vector<std::string> replay(ModifierGestureDetector& detector, const std::vector<Step>& steps)
{
    std::vector<std::string> outputs;
    for (const Step& step : steps) {
        if (const auto* f = std::get_if<Flags>(&step))
            outputs.push_back(describe(detector.flagsChanged(f->code, f->flags, f->at)));
        else if (const auto* t = std::get_if<Tick>(&step))
            outputs.push_back(describe(detector.tick(t->at)));
        else {
            // The call returns nothing, yet an empty entry is added so that outputs and steps keep
            // the same index.
            detector.interrupted();
            outputs.push_back({});
        }
    }
    return outputs;
}

std::vector<std::string> outputs(std::initializer_list<const char*> texts)
{
    return {texts.begin(), texts.end()};
}

} // namespace

TEST(ModifierGestureDetector, TracesReportTheGesturesAtTheRightEvents)
{
    // Two limits run through the table. A press counts as a tap if held for up to 0.35 s, and the
    // tap then waits 0.25 s from its release: let go at 0.1, it is due at 0.35, so the tick at 0.3
    // gives nothing. A second press at 0.36 is too late to pair, and its release at 0.45 starts a
    // new wait up to 0.7.
    const struct {
        const char* name;
        std::vector<Step> steps;
        // A press that comes less than 0.25 s after a reported release is swallowed. At
        // 0.3499999995 the first tap already counts as due, by a tiny margin, yet the gap is still
        // below 0.25, so the press itself leads to nothing. The third tap, pressed at 0.4 after a
        // double tap released at 0.3, goes the same way.
        std::vector<std::string> expected;
        // When a tap is still waiting at the end of the trace, the time it falls due. After the
        // interrupt between two taps, the second one, released at 0.3, waits until 0.55.
        std::optional<double> deadline;
        bool idle; // nothing down, pending or reported at the end
    } cases[] = {
        {"solo tap is reported at release + 0.25, not before",
         tapOf(rOpt, 0, 0.1) + std::vector<Step>{Tick{0.3}, Tick{0.35}, Tick{0.4}},
         outputs({"", "", "", "tap(61)", ""}), std::nullopt, false},
        {"a tap held 0.36 s is never reported", tapOf(rOpt, 0, 0.36) + std::vector<Step>{Tick{1.0}},
         outputs({"", "", ""}), std::nullopt, true},
        {"a hold of exactly tapMax still taps", tapOf(rOpt, 0, 0.35) + std::vector<Step>{Tick{0.6}},
         outputs({"", "", "tap(61)"}), std::nullopt, false},
        {"pressed while left Shift is down: unclean, cleared",
         {Flags{0, lShift, held(lShift)}, Flags{0.1, rOpt, held(rOpt, held(lShift))},
          Flags{0.2, rOpt, held(lShift)}, Tick{1.0}},
         outputs({"", "", "", ""}), std::nullopt, true},
        {"pressed while another modifier is active without a side bit (fn): unclean",
         {Flags{0.1, rOpt, held(rOpt, TriggerKeys::fnBit)}, Flags{0.2, rOpt, TriggerKeys::fnBit}, Tick{1.0}},
         outputs({"", "", ""}), std::nullopt, true},
        {"Caps Lock on does not spoil a tap",
         {Flags{0, rOpt, held(rOpt, capsLockOn)}, Flags{0.1, rOpt, capsLockOn}, Tick{0.35}},
         outputs({"", "", "tap(61)"}), std::nullopt, false},
        {"second press 0.2 s after the first release: double tap at its release",
         tapOf(rOpt, 0, 0.1) + tapOf(rOpt, 0.3, 0.4) + std::vector<Step>{Tick{1.0}},
         outputs({"", "", "", "doubleTap(61)", ""}), std::nullopt, false},
        {"second press 0.2499999995 s after: the first tap is reported and the press absorbed",
         tapOf(rOpt, 0, 0.1) + tapOf(rOpt, 0.3499999995, 0.4) + std::vector<Step>{Tick{1.0}},
         outputs({"", "", "tap(61)", "", ""}), std::nullopt, false},
        {"second press 0.26 s after, no tick between: the first tap, then a new pending tap",
         tapOf(rOpt, 0, 0.1) + tapOf(rOpt, 0.36, 0.45), outputs({"", "", "tap(61)", ""}), 0.7, false},
        {"a third tap right after a double tap is absorbed",
         tapOf(rOpt, 0, 0.1) + tapOf(rOpt, 0.2, 0.3) + tapOf(rOpt, 0.4, 0.5) + std::vector<Step>{Tick{2.0}},
         outputs({"", "", "", "doubleTap(61)", "", "", ""}), std::nullopt, false},
        {"Command held, a key pressed, Command released: nothing",
         {Flags{0, rCmd, held(rCmd)}, Interrupt{}, Flags{0.1, rCmd, 0}, Tick{1.0}}, outputs({"", "", "", ""}),
         std::nullopt, true},
        {"a key press between two taps cancels both",
         tapOf(rOpt, 0, 0.1) + std::vector<Step>{Interrupt{}} + tapOf(rOpt, 0.2, 0.3),
         outputs({"", "", "", "", ""}), 0.55, false},
        {"a Caps Lock event while a tap is due reports it, then clears",
         tapOf(rOpt, 0, 0.1) + std::vector<Step>{Flags{0.4, TriggerKeys::capsLock, capsLockOn}, Tick{1.0}},
         outputs({"", "", "tap(61)", ""}), std::nullopt, true},
        {"a pending tap is dropped by a press of another modifier",
         tapOf(rOpt, 0, 0.1) + tapOf(lOpt, 0.2, 0.3) + std::vector<Step>{Tick{0.6}},
         outputs({"", "", "", "", "tap(58)"}), std::nullopt, false},
        {"the release of a key other than the one pressed clears",
         {Flags{0, rOpt, held(rOpt)}, Flags{0.1, lOpt, 0}, Flags{0.15, rOpt, 0}, Tick{1.0}},
         outputs({"", "", "", ""}), std::nullopt, true},
        {"a second press event of a key already down clears",
         {Flags{0, rOpt, held(rOpt)}, Flags{0.05, rOpt, held(rOpt)}, Flags{0.1, rOpt, 0}, Tick{1.0}},
         outputs({"", "", "", ""}), std::nullopt, true},
        {"a non-modifier flags event clears a held press",
         {Flags{0, rOpt, held(rOpt)}, Flags{0.05, 0, held(rOpt)}, Flags{0.1, rOpt, 0}, Tick{1.0}},
         outputs({"", "", "", ""}), std::nullopt, true},
        {"the fn key taps like any modifier", tapOf(TriggerKeys::fn, 0, 0.1) + std::vector<Step>{Tick{0.35}},
         outputs({"", "", "tap(63)"}), std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModifierGestureDetector detector;
        EXPECT_EQ(replay(detector, c.steps), c.expected);
        // Presence is compared first, so a missing or unexpected deadline fails here and the
        // dereference below can be guarded.
        EXPECT_EQ(detector.deadline().has_value(), c.deadline.has_value());
        if (c.deadline && detector.deadline()) {
            EXPECT_NEAR(*detector.deadline(), *c.deadline, 1e-12);
        }
        // Holds even for the trace that leaves left Shift pressed, because the unclean press
        // cleared what was known about it.
        EXPECT_EQ(detector.down(), std::nullopt);
        // False makes no claim. After a reported gesture the detector remembers that release, so
        // it differs from a new one until something clears it.
        if (c.idle) {
            EXPECT_EQ(detector, ModifierGestureDetector{});
        }
    }
}

TEST(ModifierGestureDetector, DeadlineFollowsThePendingTap)
{
    ModifierGestureDetector detector;
    EXPECT_EQ(detector.deadline(), std::nullopt);
    detector.flagsChanged(rOpt, held(rOpt), 10.0);
    EXPECT_EQ(detector.deadline(), std::nullopt) << "nothing pending while the key is down";
    detector.flagsChanged(rOpt, 0, 10.1);
    // Must stop the test on failure, since the next lines dereference the deadline.
    ASSERT_TRUE(detector.deadline());
    EXPECT_DOUBLE_EQ(*detector.deadline(), 10.35);
    EXPECT_TRUE(detector.tick(*detector.deadline() - 0.01).isEmpty());
    // A tick at exactly the deadline has to report, so a timer set to this value needs no second
    // round.
    EXPECT_EQ(detector.tick(*detector.deadline()), (QList{ModifierGesture::tap(rOpt)}));
    EXPECT_EQ(detector.deadline(), std::nullopt);
    // What is remembered is the moment the key was let go, 10.1, and not the moment of the report,
    // 10.35.
    EXPECT_EQ(detector.reported(), (ModifierGestureDetector::Release{rOpt, 10.1}));
}

TEST(ModifierGestureDetector, NoTickReportsWhileTheSecondPressIsDown)
{
    ModifierGestureDetector detector;
    detector.flagsChanged(rOpt, held(rOpt), 0);
    detector.flagsChanged(rOpt, 0, 0.1);
    detector.flagsChanged(rOpt, held(rOpt), 0.2);
    // The first tap would have been due at 0.35, but the second press at 0.2 holds it back. The
    // release below is stamped 0.3, so the second press lasts 0.1 s and still counts as a tap.
    EXPECT_TRUE(detector.tick(0.5).isEmpty()) << "the pending first tap waits for the second release";
    EXPECT_EQ(detector.flagsChanged(rOpt, 0, 0.3), (QList{ModifierGesture::doubleTap(rOpt)}));
}

TEST(ModifierGestureDetector, InterruptedForgetsEverything)
{
    ModifierGestureDetector detector;
    for (const Step& step : tapOf(rOpt, 0, 0.1) + tapOf(rOpt, 0.2, 0.3)) {
        const auto& f = std::get<Flags>(step);
        detector.flagsChanged(f.code, f.flags, f.at);
    }
    // Makes sure there is something to forget; without it the comparison below could pass on a
    // detector that had stored nothing.
    ASSERT_TRUE(detector.reported());
    detector.interrupted();
    EXPECT_EQ(detector, ModifierGestureDetector{});
}

TEST(ModifierTriggerMatcher, FiresOnlyForGesturesThatFitTheSpec)
{
    // Runs a trace through a new matcher and returns the times at which it fired, so both a
    // missing and an extra firing show up in the comparison.
    const auto fires = [](TriggerSpec spec, const std::vector<Step>& steps) {
        ModifierTriggerMatcher matcher(spec);
        std::vector<double> at;
        for (const Step& step : steps) {
            if (const auto* f = std::get_if<Flags>(&step)) {
                if (matcher.flagsChanged(f->code, f->flags, f->at))
                    at.push_back(f->at);
            } else if (const auto* t = std::get_if<Tick>(&step)) {
                if (matcher.tick(t->at))
                    at.push_back(t->at);
            } else {
                matcher.interrupted();
            }
        }
        return at;
    };
    // The tap is due at 0.35: the tick at 0.2 comes too early and the one at 0.36 is the first to
    // fire.
    const std::vector<Step> tapRight = tapOf(rOpt, 0, 0.1) + std::vector<Step>{Tick{0.2}, Tick{0.36}};
    const std::vector<Step> tapLeft = tapOf(lOpt, 0, 0.1) + std::vector<Step>{Tick{0.36}};
    const std::vector<Step> doubleLeft = tapOf(lOpt, 0, 0.1) + tapOf(lOpt, 0.2, 0.3) + std::vector<Step>{Tick{1}};
    const std::vector<Step> doubleRight = tapOf(rOpt, 0, 0.1) + tapOf(rOpt, 0.2, 0.3) + std::vector<Step>{Tick{1}};
    const std::vector<Step> tapCommand = tapOf(rCmd, 0, 0.1) + std::vector<Step>{Tick{0.36}};
    const TriggerSpec rightTap{rOpt, TriggerMode::tap};
    const TriggerSpec rightDouble{rOpt, TriggerMode::doubleTap};
    const TriggerSpec rightPress{rOpt, TriggerMode::press};

    // A tap spec takes a single tap of its own key alone, but a double tap from either side of the
    // same modifier. A double-tap spec insists on its own key. The last tick of the double-tap
    // traces, at 1, shows that no single tap follows.
    const struct {
        const char* name;
        TriggerSpec spec;
        std::vector<Step> steps;
        std::vector<double> fires;
    } cases[] = {
        {"tap spec, solo tap: at the tick after the deadline", rightTap, tapRight, {0.36}},
        {"tap spec, a tap of the other Option key", rightTap, tapLeft, {}},
        {"tap spec, a double tap of the other Option key", rightTap, doubleLeft, {0.3}},
        {"tap spec, a double tap of the same key fires once", rightTap, doubleRight, {0.3}},
        {"tap spec, a tap of another modifier", rightTap, tapCommand, {}},
        {"double-tap spec, a double tap", rightDouble, doubleRight, {0.3}},
        {"double-tap spec, a solo tap", rightDouble, tapRight, {}},
        {"double-tap spec, the other key's double tap", rightDouble, doubleLeft, {}},
        {"press spec never fits a gesture", rightPress, tapRight + doubleRight, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fires(c.spec, c.steps), c.fires);
    }
}

TEST(ModifierTriggerMatcher, DoubleTapFitsATapSpecOnlyBetweenModifierKeys)
{
    // Left and right Option are the same modifier on two sides, as are the two Shift keys below.
    // Option and Command are not, and a single tap gets no such leeway.
    EXPECT_TRUE(ModifierTriggerMatcher::fits(ModifierGesture::doubleTap(lOpt), {rOpt, TriggerMode::tap}));
    EXPECT_TRUE(ModifierTriggerMatcher::fits(ModifierGesture::doubleTap(TriggerKeys::rightShift),
                                             {lShift, TriggerMode::tap}));
    EXPECT_FALSE(ModifierTriggerMatcher::fits(ModifierGesture::doubleTap(lOpt), {rCmd, TriggerMode::tap}));
    // A tap spec on a key that is no modifier (it never gets a gesture, but may be stored).
    EXPECT_FALSE(ModifierTriggerMatcher::fits(ModifierGesture::doubleTap(lOpt), {79, TriggerMode::tap}));
    EXPECT_FALSE(ModifierTriggerMatcher::fits(ModifierGesture::tap(lOpt), {rOpt, TriggerMode::tap}));
}
