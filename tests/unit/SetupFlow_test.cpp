/*
 * Drives SetupFlow, the state machine behind the setup steps, with made-up facts and hand-written
 * times, so no test waits on a real clock. Facts enter through the constructor, update,
 * becameActive and recheck. User actions enter through calls such as primary, tryFixed and
 * recordedKey, which hand back SetupEffects to compare. A flow tracks the current step apart from
 * the furthest one reached, and many tests check that losing a grant moves the first but not the
 * second. Flows are copied and compared whole to show that a call changed nothing, and a memory
 * store stands in for saved preferences.
 */
#include "setup/SetupFlow.h"

#include "support/MemoryPreferenceStore.h"

#include "support/QtPrinters.h"
#include "support/SetupPrinters.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace mendra;

namespace {

using Step = SetupStep;
using Gap = PermissionGap;

// Each constant turns on one more flag than the one before. With nothing saved, they start a flow
// on move, permission, permission and shortcut in turn, so the choice of facts decides which step
// a test begins on.
constexpr SetupFacts outside{false, false, false};
constexpr SetupFacts untrusted{true, false, false};
constexpr SetupFacts noKeys{true, true, false};
constexpr SetupFacts granted{true, true, true};

// Builds a flow standing on the given step through the public constructor, with no setter for the
// step. The time becomes the start of the permission clock, which matters to tests that measure
// waits from it.
SetupFlow flowAt(Step step, double now = 0)
{
    // Move and permission can't be had by resuming with full access, because the constructor
    // passes over steps whose needs are met: granted facts with a saved permission start on
    // shortcut. These two steps therefore need facts that leave them unsatisfied.
    switch (step) {
    case Step::move:
        return SetupFlow(outside, std::nullopt, now, false, KeyboardKind::other);
    case Step::permission:
        return SetupFlow(untrusted, std::nullopt, now, false, KeyboardKind::other);
    default:
        // With everything granted, the saved step is honoured as it stands for shortcut, tryIt and
        // done, so current and reached both equal the step asked for.
        return SetupFlow(granted, step, now, false, KeyboardKind::other);
    }
}

// Passed to the recorder as the trigger now in use. The keys that need confirming in these tests
// differ from it, so their first press only makes a candidate.
const TriggerSpec rightAltTap = TriggerSpec::rightOption();

} // namespace

TEST(SetupStep, RawValuesOrderAndStages)
{
    // Must run parallel to allSetupSteps with an entry for every step, since the loop takes its
    // bound from allSetupSteps. The index is also the expected order, so "tryIt" at index 3 has
    // order 3.
    const char* raws[] = {"move", "permission", "shortcut", "tryIt", "done"};
    for (size_t i = 0; i < allSetupSteps.size(); ++i) {
        EXPECT_EQ(rawValue(allSetupSteps[i]), QString::fromLatin1(raws[i]));
        EXPECT_EQ(setupStepFromRaw(QString::fromLatin1(raws[i])), allSetupSteps[i]);
        EXPECT_EQ(SetupSteps::order(allSetupSteps[i]), int(i));
    }
    // Parsing is exact: a different capital or an added space gives no step instead of the nearest
    // match.
    for (const char* other : {"", "Move", "try it", "tryit", "complete"})
        EXPECT_EQ(setupStepFromRaw(QString::fromLatin1(other)), std::nullopt) << other;
    // Stages are the steps that carry a title. Move and done lie outside them, so a caller asking
    // for their title must cope with nullopt.
    EXPECT_EQ(SetupSteps::stages, (std::array{Step::permission, Step::shortcut, Step::tryIt}));
    EXPECT_EQ(SetupSteps::stageTitle(Step::permission), "Permission");
    EXPECT_EQ(SetupSteps::stageTitle(Step::shortcut), "Shortcut");
    EXPECT_EQ(SetupSteps::stageTitle(Step::tryIt), "Try it");
    EXPECT_EQ(SetupSteps::stageTitle(Step::move), std::nullopt);
    EXPECT_EQ(SetupSteps::stageTitle(Step::done), std::nullopt);
}

TEST(SetupFacts, MissingGaps)
{
    // Gaps are reported one at a time, in the order they can be closed. Here all three flags are
    // false, yet just accessibility is listed; keyAccess appears once the second flag is true and
    // the third is still false.
    EXPECT_EQ(outside.missing(), std::vector<Gap>{Gap::accessibility});
    EXPECT_EQ(untrusted.missing(), std::vector<Gap>{Gap::accessibility});
    EXPECT_EQ(noKeys.missing(), std::vector<Gap>{Gap::keyAccess});
    EXPECT_EQ(granted.missing(), std::vector<Gap>{});
    EXPECT_TRUE(granted.granted());
    EXPECT_FALSE(noKeys.granted());
}

TEST(SetupFlow, StartsAtTheFirstUnsatisfiedStepResumingAtTheSavedOne)
{
    // Current is where the facts allow the flow to stand, while reached keeps the saved progress.
    // Untrusted facts with a saved done give current permission and reached done. Gaps are shown
    // from the start when the saved step lies beyond permission, because access was then lost and
    // not merely never given. A keyAccess gap is listed even while gapsShown is false.
    const struct {
        const char* name;
        SetupFacts facts;
        std::optional<Step> resume;
        Step current;
        Step reached;
        bool gapsShown;
        std::vector<Gap> missing;
    } cases[] = {
        {"outside applications, whatever else", {false, true, true}, Step::done, Step::move, Step::done, false, {}},
        {"first launch outside", outside, std::nullopt, Step::move, Step::move, false, {}},
        {"untrusted lists no gap yet", untrusted, std::nullopt, Step::permission, Step::permission, false, {}},
        {"trusted without keys lists keyAccess at once", noKeys, std::nullopt, Step::permission, Step::permission,
         false, {Gap::keyAccess}},
        {"saved permission", untrusted, Step::permission, Step::permission, Step::permission, false, {}},
        {"granted, nothing saved", granted, std::nullopt, Step::shortcut, Step::shortcut, false, {}},
        {"granted, saved permission", granted, Step::permission, Step::shortcut, Step::shortcut, false, {}},
        {"granted, saved tryIt", granted, Step::tryIt, Step::tryIt, Step::tryIt, false, {}},
        {"granted, saved done", granted, Step::done, Step::done, Step::done, false, {}},
        {"onboarded, access lost", untrusted, Step::done, Step::permission, Step::done, true, {Gap::accessibility}},
        {"saved shortcut, keys lost", noKeys, Step::shortcut, Step::permission, Step::shortcut, true,
         {Gap::keyAccess}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SetupFlow flow(c.facts, c.resume, 5, false, KeyboardKind::other);
        EXPECT_EQ(flow.current(), c.current);
        EXPECT_EQ(flow.reached(), c.reached);
        EXPECT_EQ(flow.gapsShown(), c.gapsShown);
        EXPECT_EQ(flow.missing(), c.missing);
        // The construction time starts the permission clock whichever step the flow lands on.
        // Completion is a separate matter from standing on done, so even the case resuming at done
        // is not complete yet.
        EXPECT_EQ(flow.permissionClock(), 5);
        EXPECT_FALSE(flow.isComplete());
    }
}

// One event of a transition script: what happens, then the step and effects that must follow.
struct Event {
    const char* what;
    // Takes the flow by reference because each event acts on the state left by the one before it,
    // which makes the order of a script's events part of the test.
    std::function<SetupEffects(SetupFlow&)> run;
    Step step;
    SetupEffects effects = {};
};

Event poll(SetupFacts facts, double now, Step step, SetupEffects effects = {})
{
    // Captures by value, since the event runs long after poll has returned and its parameters are
    // gone.
    return {"update", [=](SetupFlow& f) { return f.update(facts, now); }, step, effects};
}

struct Script {
    const char* name;
    SetupFlow start;
    QList<Event> events;
};

TEST(SetupFlow, Transitions)
{
    // SetupFlow::keyFired yields no effects to compare, so this wraps it in a function returning
    // an empty SetupEffects, the shape Event::run needs. The inner lambda copies now because it
    // outlives the outer call.
    const auto keyFired = [](double now) {
        return [now](SetupFlow& f) {
            f.keyFired(now);
            return SetupEffects{};
        };
    };
    // Times within a script are absolute and must not run backwards. In the practice script,
    // tryFixed at 2 would end the celebration at 4.5, so the poll at 4.4 stays. A second tryFixed
    // at 4.5 moves the end to 7, so 6.99 still stays and 7 advances. Likewise a key confirmed at 4
    // is due at 4.6: the poll at 4.59 waits and the one at 4.62 moves on.
    const Script scripts[] = {
        {"the move step is left only by a relaunch",
         flowAt(Step::move),
         {
             poll(granted, 1, Step::move),
             {"primary", [](SetupFlow& f) { return f.primary(2); }, Step::move, {SetupEffect::moveToApplications()}},
         }},
        {"granted on the permission step goes on to shortcut",
         flowAt(Step::permission),
         {
             poll(untrusted, 1, Step::permission),
             {"primary", [](SetupFlow& f) { return f.primary(2); }, Step::permission,
              {SetupEffect::openAccessibilitySettings()}},
             poll(granted, 3, Step::shortcut, {SetupEffect::bringToFront()}),
         }},
        {"onboarded with access lost goes straight home once granted",
         SetupFlow(untrusted, Step::done, 0, false, KeyboardKind::other),
         {
             poll(granted, 1, Step::done, {SetupEffect::openHome()}),
         }},
        {"a saved tryIt is not walked again after the grant",
         SetupFlow(untrusted, Step::tryIt, 0, false, KeyboardKind::other),
         {
             poll(granted, 1, Step::tryIt, {SetupEffect::bringToFront()}),
         }},
        {"a working press advances 0.6 s later",
         flowAt(Step::shortcut),
         {
             {"keyFired", keyFired(0), Step::shortcut},
             poll(granted, 0.5, Step::shortcut),
             poll(granted, 0.6, Step::tryIt),
         }},
        {"a confirmed key stores the trigger and advances 0.6 s later",
         flowAt(Step::shortcut),
         {
             {"tap right Alt",
              [](SetupFlow& f) { return f.recorded(ModifierGesture::tap(61), TriggerSpec::rightOption(), 4); },
              Step::shortcut, {SetupEffect::setTrigger(TriggerSpec::rightOption())}},
             poll(granted, 4.59, Step::shortcut),
             poll(granted, 4.62, Step::tryIt),
         }},
        {"shortcut's primary skips the test",
         flowAt(Step::shortcut),
         {
             {"primary", [](SetupFlow& f) { return f.primary(1); }, Step::tryIt},
         }},
        {"tryIt waits for a practice fix, then celebrates for 2.5 s",
         flowAt(Step::tryIt),
         {
             {"primary before a fix", [](SetupFlow& f) { return f.primary(1); }, Step::tryIt},
             {"tryFixed", [](SetupFlow& f) { return f.tryFixed(2); }, Step::tryIt, {SetupEffect::markOnboarded()}},
             poll(granted, 4.4, Step::tryIt),
             {"tryFixed again restarts the wait", [](SetupFlow& f) { return f.tryFixed(4.5); }, Step::tryIt,
              {SetupEffect::markOnboarded()}},
             poll(granted, 6.99, Step::tryIt),
             poll(granted, 7, Step::done),
             {"primary on done", [](SetupFlow& f) { return f.primary(7); }, Step::done, {SetupEffect::openHome()}},
         }},
        {"tryIt's primary finishes at once while celebrating",
         flowAt(Step::tryIt),
         {
             {"tryFixed", [](SetupFlow& f) { return f.tryFixed(1); }, Step::tryIt, {SetupEffect::markOnboarded()}},
             {"primary", [](SetupFlow& f) { return f.primary(1.2); }, Step::done},
         }},
        {"skipping the practice onboards",
         flowAt(Step::tryIt),
         {
             {"skipTry", [](SetupFlow& f) { return f.skipTry(); }, Step::done, {SetupEffect::markOnboarded()}},
             {"skipTry on done", [](SetupFlow& f) { return f.skipTry(); }, Step::done},
             {"tryFixed on done", [](SetupFlow& f) { return f.tryFixed(3); }, Step::done},
         }},
        {"a grant lost before completion goes back to permission",
         flowAt(Step::tryIt),
         {
             poll(noKeys, 30, Step::permission),
             poll(granted, 31, Step::tryIt, {SetupEffect::bringToFront()}),
         }},
        {"a grant lost after completion changes nothing",
         flowAt(Step::done),
         {
             {"primary", [](SetupFlow& f) { return f.primary(1); }, Step::done, {SetupEffect::openHome()}},
             poll(untrusted, 2, Step::done),
         }},
        {"restart and resetTrigger work on any step",
         flowAt(Step::permission),
         {
             {"restart", [](SetupFlow& f) { return f.restart(); }, Step::permission, {SetupEffect::restart()}},
             {"resetTrigger", [](SetupFlow& f) { return f.resetTrigger(); }, Step::permission,
              {SetupEffect::setTrigger(TriggerSpec::rightOption())}},
         }},
    };
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.name);
        // Runs on a copy, as the scripts are const and every event changes the flow.
        SetupFlow flow = script.start;
        for (const Event& event : script.events) {
            SCOPED_TRACE(event.what);
            // Taken before the event so that the two rules below can compare both sides of every
            // transition.
            const SetupFlow before = flow;
            EXPECT_EQ(event.run(flow), event.effects);
            EXPECT_EQ(flow.current(), event.step);
            // Two rules hold across every event: reached never moves back, and a complete flow
            // never becomes incomplete. Current may fall back. Losing the keys on tryIt sends it
            // to permission, but reached stays at tryIt, and that is how the next grant returns
            // there without passing through shortcut again.
            EXPECT_FALSE(SetupSteps::order(flow.reached()) < SetupSteps::order(before.reached()));
            EXPECT_FALSE(before.isComplete() && !flow.isComplete());
        }
    }
}

TEST(SetupFlow, CompletionAndTheLostGrant)
{
    // Reached is already done here, so the grant alone finishes setup: update jumps from
    // permission to done and marks the flow complete, with no call to primary.
    SetupFlow onboarded(untrusted, Step::done, 0, false, KeyboardKind::other);
    onboarded.update(granted, 1);
    EXPECT_TRUE(onboarded.isComplete());
    EXPECT_TRUE(onboarded.missing().empty());

    // Falling back to permission restarts its clock at the time of the loss, 42, and not at the
    // construction time 0, so waits counted from it begin afresh. The gap is listed at once
    // because the user had already got past this step.
    SetupFlow flow = flowAt(Step::shortcut);
    flow.update(untrusted, 42);
    EXPECT_EQ(flow.permissionClock(), 42);
    EXPECT_TRUE(flow.gapsShown());
    EXPECT_EQ(flow.missing(), std::vector<Gap>{Gap::accessibility});
    EXPECT_EQ(flow.reached(), Step::shortcut);

    // The move step ignores the facts: only a relaunch leaves it.
    SetupFlow move = flowAt(Step::move);
    move.update(granted, 1);
    EXPECT_EQ(move.current(), Step::move);
    // The new facts are stored even though the step does not react to them.
    EXPECT_EQ(move.facts(), granted);
}

TEST(SetupFlow, GapsShowOnceTheUserAskedOrCameBackFromTheSettings)
{
    SetupFlow flow = flowAt(Step::permission);
    // Coming back to the front reveals gaps only after primary has opened the settings, so a first
    // activation leaves the list empty.
    flow.becameActive(untrusted, 1);
    EXPECT_TRUE(flow.missing().empty()) << "back without having opened the settings";

    // Both restarts the permission clock and records that the settings were opened. The order of
    // the next calls matters: the poll at 3 must not reveal the gap, and the activation at 4 must.
    flow.primary(2);
    EXPECT_EQ(flow.permissionClock(), 2);
    flow.update(untrusted, 3);
    EXPECT_TRUE(flow.missing().empty()) << "the poll alone shows nothing";
    flow.becameActive(untrusted, 4);
    EXPECT_EQ(flow.missing(), std::vector<Gap>{Gap::accessibility});

    // A recheck is an explicit request, so it reveals the gap without any visit to the settings.
    // From then on a plain update keeps the list current, replacing accessibility with keyAccess
    // when the facts change.
    SetupFlow asked = flowAt(Step::permission);
    asked.recheck(untrusted, 1);
    EXPECT_EQ(asked.missing(), std::vector<Gap>{Gap::accessibility});
    asked.update(noKeys, 2);
    EXPECT_EQ(asked.missing(), std::vector<Gap>{Gap::keyAccess});
}

TEST(SetupFlow, RecordedKeys)
{
    using Kind = RecorderResult::Kind;
    const QString typesText = TriggerRecorder::typesText;
    // Wraps the text in an optional so that nullopt can stand for a key that gives no character,
    // which the recorder treats differently from a key that types something.
    const auto chr = [](const char16_t* text) { return std::optional<QString>(QString::fromUtf16(text)); };
    const EventFlags command = TriggerKeys::commandBit;
    const EventFlags option = TriggerKeys::optionBit;
    const EventFlags fn = TriggerKeys::fnBit;
    const struct {
        const char* name;
        quint16 code;
        EventFlags flags;
        bool repeat;
        std::optional<QString> character;
        Kind result; // candidate counts as taken, none and refused not
        bool sectionPressed = false;
    } cases[] = {
        {"a repeat", 105, 0, true, std::nullopt, Kind::none},
        {"a modifier key", 61, option, false, std::nullopt, Kind::none},
        {"left Shift", 56, 0, false, std::nullopt, Kind::none},
        {"Caps Lock", 57, 0, false, std::nullopt, Kind::none},
        {"section with Option held", 10, option, false, chr(u"\u00A7"), Kind::none},
        {"section with fn held", 50, fn, false, chr(u"\u00A7"), Kind::none},
        {"section typing \u00A7", 10, 0, false, chr(u"\u00A7"), Kind::candidate, true},
        {"section typing \u00B1", 50, 0, false, chr(u"\u00B1"), Kind::candidate, true},
        {"section typing the grave accent", 50, 0, false, chr(u"`"), Kind::refused},
        {"section typing nothing", 10, 0, false, std::nullopt, Kind::refused},
        {"Return, even with Command", 36, command, false, chr(u"\r"), Kind::refused},
        {"Space", 49, 0, false, chr(u" "), Kind::refused},
        {"an arrow", 126, 0, false, std::nullopt, Kind::refused},
        {"the letter a", 0, 0, false, chr(u"a"), Kind::refused},
        {"a letter with Command", 0, command, false, chr(u"a"), Kind::refused},
        {"F13, no character", 105, 0, false, std::nullopt, Kind::candidate},
        {"F13 typing a control character", 105, 0, false, chr(u"\u0010"), Kind::candidate},
        {"F13 with Command held", 105, command, false, std::nullopt, Kind::none},
        {"F13 with fn held is still offered", 105, fn, false, std::nullopt, Kind::candidate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh flow for each case, since a candidate or message left by an earlier key would
        // change the outcome.
        SetupFlow flow = flowAt(Step::shortcut);
        // Asked before recordedKey, because that call may set a candidate. The answer must match
        // what recordedKey then does with the same arguments: claimed exactly when the key becomes
        // the candidate.
        const bool claimed = flow.claims(c.code, c.flags, c.repeat, c.character, rightAltTap);
        EXPECT_EQ(flow, flowAt(Step::shortcut)) << "claims never changes the flow";
        EXPECT_EQ(claimed, c.result == Kind::candidate);
        // Even an accepted key returns no effects here, since one press only proposes it and a
        // second must confirm it.
        EXPECT_EQ(flow.recordedKey(c.code, c.flags, c.repeat, c.character, rightAltTap, 1), SetupEffects{});
        EXPECT_EQ(flow.recorderMessage(), c.result == Kind::refused ? std::optional(typesText) : std::nullopt);
        EXPECT_EQ(flow.recorder().candidate.has_value(), c.result == Kind::candidate);
        EXPECT_EQ(flow.sectionPressed(), c.sectionPressed);
        EXPECT_FALSE(flow.keyWorked());
    }
}

TEST(SetupFlow, RecordingConfirmsTheSameKeyTwiceAndThenStops)
{
    SetupFlow flow = flowAt(Step::shortcut);
    EXPECT_TRUE(flow.recording());
    // F18 is noted even when it only repeats.
    flow.recordedKey(79, 0, true, std::nullopt, rightAltTap, 1);
    EXPECT_TRUE(flow.f18Detected());
    // The repeat at 1 set the F18 flag but no candidate, so this press at 2 counts as the first
    // and the one at 3 as the confirmation that yields setTrigger.
    EXPECT_EQ(flow.recordedKey(79, 0, false, std::nullopt, rightAltTap, 2), SetupEffects{});
    EXPECT_EQ(flow.recorder().candidate, (TriggerSpec{79, TriggerMode::press}));
    EXPECT_TRUE(flow.claims(79, 0, false, std::nullopt, rightAltTap));
    EXPECT_EQ(flow.recordedKey(79, 0, false, std::nullopt, rightAltTap, 3),
              SetupEffects{SetupEffect::setTrigger({79, TriggerMode::press})});
    EXPECT_TRUE(flow.keyWorked());
    EXPECT_EQ(flow.lastPress(), 3);
    EXPECT_FALSE(flow.recording());
    // The key is shown as down for 0.6 s from the last press, with the end excluded: pressed at 3,
    // it is down at 3.59 and up at 3.6.
    EXPECT_TRUE(flow.keyIsDown(3.59));
    EXPECT_FALSE(flow.keyIsDown(3.6));

    // Once a key worked, recording is over.
    const SetupFlow after = flow;
    EXPECT_FALSE(flow.claims(105, 0, false, std::nullopt, rightAltTap));
    EXPECT_EQ(flow.recordedKey(105, 0, false, std::nullopt, rightAltTap, 4), SetupEffects{});
    EXPECT_EQ(flow.recorded(ModifierGesture::tap(62), rightAltTap, 4), SetupEffects{});
    EXPECT_EQ(flow.recordedCapsLock(), SetupEffects{});
    // Comparing the whole flow shows that the ignored calls left no trace, not even a later
    // lastPress or a new message.
    EXPECT_EQ(flow, after);

    // The reset button opens recording again.
    EXPECT_EQ(flow.resetTrigger(), SetupEffects{SetupEffect::setTrigger(TriggerSpec::rightOption())});
    EXPECT_TRUE(flow.recording());
    // Reset drops the earlier press and candidate as well, so a new key has to be pressed twice
    // from the start.
    EXPECT_EQ(flow.lastPress(), std::nullopt);
    EXPECT_EQ(flow.recorder().candidate, std::nullopt);
}

TEST(SetupFlow, GesturesCapsLockAndTheKeyboard)
{
    SetupFlow flow = flowAt(Step::shortcut);
    // The mode is part of the candidate, so a double tap of 62 is kept as a different trigger from
    // a single tap of the same key.
    EXPECT_EQ(flow.recorded(ModifierGesture::doubleTap(62), rightAltTap, 1), SetupEffects{});
    EXPECT_EQ(flow.recorder().candidate, (TriggerSpec{62, TriggerMode::doubleTap}));
    EXPECT_EQ(flow.recorderMessage(), std::nullopt);

    EXPECT_EQ(flow.recordedCapsLock(), SetupEffects{});
    EXPECT_EQ(flow.recorderMessage(), "Caps Lock also switches capitals on and off. Pick another key.");
    // A refusal keeps the candidate; a warned candidate shows its warning.
    EXPECT_EQ(flow.recorder().candidate, (TriggerSpec{62, TriggerMode::doubleTap}));
    // A warning does not refuse the key: 63 replaces 62 as the candidate while the message tells
    // the user about it.
    flow.recorded(ModifierGesture::tap(63), rightAltTap, 2);
    EXPECT_EQ(flow.recorderMessage(), TriggerRecorder::fnWarning);

    // Another kind of keyboard drops the candidate and keeps the message; the same kind changes nothing.
    flow.keyboardChanged(KeyboardKind::other);
    EXPECT_EQ(flow.recorder().candidate, (TriggerSpec{63, TriggerMode::tap}));
    flow.keyboardChanged(KeyboardKind::apple);
    EXPECT_EQ(flow.keyboard(), KeyboardKind::apple);
    EXPECT_EQ(flow.recorder().candidate, std::nullopt);
    EXPECT_EQ(flow.recorderMessage(), TriggerRecorder::fnWarning);

    // Off the shortcut step nothing is recorded.
    SetupFlow tryIt = flowAt(Step::tryIt);
    // The four calls below have their results ignored on purpose; equality with this copy is what
    // shows that the step guards each way of recording.
    const SetupFlow before = tryIt;
    tryIt.recorded(ModifierGesture::tap(61), rightAltTap, 1);
    tryIt.recordedKey(79, 0, false, std::nullopt, rightAltTap, 1);
    tryIt.recordedCapsLock();
    tryIt.keyFired(1);
    EXPECT_EQ(tryIt, before);
}

TEST(SetupFlow, SaveOnlyMovesForwardAndNeverSavesMove)
{
    // Save writes only when the current step comes after the stored one in order. Shortcut has
    // order 2 and done has 4, so done stays. A stored word that is unknown, or move, does not
    // block permission, and a flow on move writes nothing.
    const struct {
        const char* name;
        Step current;
        std::optional<QString> stored;
        std::optional<QString> after;
    } cases[] = {
        {"move over nothing", Step::move, std::nullopt, std::nullopt},
        {"permission over nothing", Step::permission, std::nullopt, QStringLiteral("permission")},
        {"shortcut over permission", Step::shortcut, QStringLiteral("permission"), QStringLiteral("shortcut")},
        {"the same step", Step::tryIt, QStringLiteral("tryIt"), QStringLiteral("tryIt")},
        {"never backwards", Step::shortcut, QStringLiteral("done"), QStringLiteral("done")},
        {"over an unknown word", Step::permission, QStringLiteral("later"), QStringLiteral("permission")},
        {"over the move word", Step::permission, QStringLiteral("move"), QStringLiteral("permission")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPreferenceStore defaults;
        // Leaves the key unset for nullopt, so the case tests a store with no entry at all.
        if (c.stored)
            defaults.setString(SetupFlow::stepKey, *c.stored);
        flowAt(c.current).save(defaults);
        EXPECT_EQ(defaults.string(SetupFlow::stepKey), c.after);
    }

    MemoryPreferenceStore defaults;
    EXPECT_EQ(SetupFlow::stepKey, QLatin1String("MendraSetupStep"));
    EXPECT_EQ(SetupFlow::savedStep(defaults), std::nullopt);
    // The number 3 is the order of tryIt, yet it is not read as a step: only the raw word counts
    // as a saved step.
    defaults.setInteger(SetupFlow::stepKey, 3);
    EXPECT_EQ(SetupFlow::savedStep(defaults), std::nullopt);
    defaults.setString(SetupFlow::stepKey, QStringLiteral("tryIt"));
    EXPECT_EQ(SetupFlow::savedStep(defaults), Step::tryIt);
}

TEST(SetupFlow, HelpCardWhileAccessIsMissing)
{
    SetupFlow flow = flowAt(Step::permission, 100);
    // The help appears 20 s after the permission clock started, end included: from 100, nothing at
    // 119.9 and checkSwitch at 120.
    EXPECT_EQ(flow.fixKind(119.9), std::nullopt);
    EXPECT_EQ(flow.fixKind(120), FixKind::checkSwitch);
    EXPECT_TRUE(flow.showsFix(120));
    flow.primary(130); // opening the settings starts the wait again
    EXPECT_EQ(flow.fixKind(149), std::nullopt);
    // The restarted wait would end at 150, so time alone would now bring the card up. It stays
    // away because the missing part is keyAccess, which the switch does not explain.
    flow.update(noKeys, 150);
    EXPECT_EQ(flow.fixKind(500), std::nullopt) << "trusted, even while the keys still fail";

    // The fourth argument marks a likely stale grant, and that card needs no wait: it is there at
    // time 0, the moment the clock starts.
    const SetupFlow stale(untrusted, std::nullopt, 0, true, KeyboardKind::other);
    EXPECT_EQ(stale.fixKind(0), FixKind::staleGrant);
    EXPECT_EQ(flowAt(Step::shortcut).fixKind(100), std::nullopt);
}

TEST(SetupFlow, StaleGrantTests)
{
    const QString build = QStringLiteral("b2");
    // A stale grant needs three things together: a recorded build, one that differs from the
    // present build, and false as the last argument. Each of the first three lines breaks one of
    // them.
    EXPECT_FALSE(SetupFlow::staleGrantLikelyFor(QStringLiteral("b1"), build, true));
    EXPECT_FALSE(SetupFlow::staleGrantLikelyFor(std::nullopt, build, false));
    EXPECT_FALSE(SetupFlow::staleGrantLikelyFor(build, build, false));
    EXPECT_TRUE(SetupFlow::staleGrantLikelyFor(QStringLiteral("b1"), build, false));

    // The shell passes the install rules' normalisation; here one that resolves "." and "..".
    const auto clean = [](const QString& path) { return QDir::cleanPath(path); };
    // The unary plus turns the lambda, which captures nothing, into a plain function pointer.
    const SetupFlow::PathNormaliser normalise = +clean;
    const QString here = QStringLiteral("/opt/Corvane");
    EXPECT_FALSE(SetupFlow::grantForOtherCopyLikely(QStringLiteral("/tmp/Corvane"), here, true, normalise));
    EXPECT_FALSE(SetupFlow::grantForOtherCopyLikely(std::nullopt, here, false, normalise));
    // Paths are compared after normalising: "/opt/./Corvane/" becomes "/opt/Corvane", the same
    // copy, so a dot segment or a trailing slash does not count as a different place.
    EXPECT_FALSE(SetupFlow::grantForOtherCopyLikely(QStringLiteral("/opt/./Corvane/"), here, false, normalise));
    EXPECT_TRUE(SetupFlow::grantForOtherCopyLikely(QStringLiteral("/tmp/Corvane"), here, false, normalise));
}
