/*
 * Drives a SetupModel with a hand-turned clock, an in-memory preference store and one string log,
 * so each test can check which effects ran, in what order, and when the next poll is due. The
 * fixture's make() builds the model and then attaches its hooks; a test changes the facts or the
 * clock, sends an event, and reads back the log, the recorded delays, the saved step and the Qt
 * signal counts. Later steps are reached only by advancing the clock, which runs the polls the
 * model scheduled.
 */
#include "setup/SetupModel.h"

#include "support/MemoryPreferenceStore.h"

#include "fakes/ManualAfter.h"
#include "support/QtPrinters.h"
#include "support/SetupPrinters.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace mendra;

namespace {

// The flags stand for installed, accessibility granted and keys can be watched, in that order.
constexpr SetupFacts untrusted{true, false, false};
constexpr SetupFacts granted{true, true, true};

// A model on a manual clock, recording what it hands the shell.
struct SetupModelTest : ::testing::Test {
    fakes::ManualAfter after;
    // The model's measuring callback reads this member at every call, so changing it before a poll
    // plays a grant made meanwhile.
    SetupFacts facts = granted;
    MemoryPreferenceStore defaults;
    QStringList log;
    // Declared last and so destroyed first, while the log, store and clock its hooks point to
    // still exist.
    std::unique_ptr<SetupModel> model;

    // May be called again within a test: it replaces the model, but the log, the store and the
    // recorded delays carry over.
    void make(std::optional<SetupStep> resume, SetupFacts start, bool withDefaults = true)
    {
        facts = start;
        model = std::make_unique<SetupModel>(SetupFlow(start, resume, after.now, false, KeyboardKind::other),
                                             QList<TrySample>{TrySample::en}, [this] { return facts; },
                                             after.clock());
        model->schedule = after.function();
        model->perform = [this](const SetupEffect& effect) { log << effect.description(); };
        model->changed = [this] { log << QStringLiteral("changed"); };
        if (withDefaults)
            model->defaults = &defaults;
    }
    SetupStep step() const { return model->flow().current(); }
};

} // namespace

TEST_F(SetupModelTest, EveryEventSavesPerformsInOrderAndTellsOnce)
{
    make(SetupStep::shortcut, granted);
    model->primary(); // shortcut -> tryIt, no effect
    EXPECT_EQ(log, QStringList{"changed"});
    EXPECT_EQ(defaults.string(SetupFlow::stepKey), "tryIt");

    log.clear();
    model->tryFixed();
    EXPECT_EQ(log, (QStringList{"markOnboarded", "changed"}));

    log.clear();
    model->resetTrigger();
    model->restart();
    EXPECT_EQ(log, (QStringList{"setTrigger(61, tap)", "changed", "restart", "changed"}));

    // The step is saved before the effects run.
    defaults.remove(SetupFlow::stepKey);
    // Untrusted facts open setup on the permission step. With the saved step removed above,
    // "saved=shortcut" can only come from the poll below.
    make(std::nullopt, untrusted);
    model->perform = [this](const SetupEffect& effect) {
        log << effect.description() + QStringLiteral(" saved=") + defaults.string(SetupFlow::stepKey).value_or("-");
    };
    log.clear();
    facts = granted;
    model->poll();
    EXPECT_EQ(log, (QStringList{"bringToFront saved=shortcut", "changed"}));
}

TEST_F(SetupModelTest, WithoutAStoreNothingIsSavedButEffectsRun)
{
    make(std::nullopt, untrusted, false);
    model->primary();
    EXPECT_EQ(log, (QStringList{"openAccessibilitySettings", "changed"}));
    EXPECT_TRUE(defaults.keys().isEmpty());
}

TEST_F(SetupModelTest, AWorkingKeyPollsJustAfterTheAdvanceDelay)
{
    make(SetupStep::shortcut, granted);
    after.now = 10;
    model->keyFired();
    EXPECT_EQ(model->now(), 10);
    EXPECT_EQ(log, QStringList{"changed"});
    EXPECT_EQ(after.delays, QList<double>{0.62});
    EXPECT_FALSE(defaults.contains(SetupFlow::stepKey)) << "a fired key is no event that saves";

    // The key fired at 10 and the delay is 0.62, so the poll is due at 10.62: not yet at 10.61,
    // done by 10.7. The model's time afterwards is that of the poll, not the 10.7 the clock was
    // moved to.
    after.advanceTo(10.61);
    EXPECT_EQ(step(), SetupStep::shortcut);
    after.advanceTo(10.7);
    EXPECT_EQ(step(), SetupStep::tryIt);
    EXPECT_DOUBLE_EQ(model->now(), 10.62);
    EXPECT_EQ(defaults.string(SetupFlow::stepKey), "tryIt");
}

TEST_F(SetupModelTest, APracticeFixPollsJustAfterTheCelebration)
{
    make(SetupStep::tryIt, granted);
    after.now = 3;
    model->tryFixed();
    EXPECT_EQ(after.delays, QList<double>{2.52});
    // Fixed at 3 with a delay of 2.52, the poll is due at 5.52, between the two times tried here.
    after.advanceTo(5.5);
    EXPECT_EQ(step(), SetupStep::tryIt);
    after.advanceTo(5.6);
    EXPECT_EQ(step(), SetupStep::done);
    EXPECT_DOUBLE_EQ(model->now(), 5.52);

    // Off the try-it step it still polls, and performs nothing.
    make(SetupStep::shortcut, granted);
    log.clear();
    after.delays.clear();
    model->tryFixed();
    EXPECT_EQ(log, QStringList{"changed"});
    EXPECT_EQ(after.delays, QList<double>{2.52});
}

TEST_F(SetupModelTest, RecordingPollsOnlyOnceAKeyWorked)
{
    make(SetupStep::shortcut, granted);
    // Key 79 becomes the candidate, then the tap of 62 takes its place. Neither has been repeated,
    // so nothing is scheduled; the second tap of 62 confirms it, stores the trigger and schedules
    // the poll.
    model->recordedKey(79, 0, false, std::nullopt, TriggerSpec::rightOption());
    model->recorded(ModifierGesture::tap(62), TriggerSpec::rightOption());
    EXPECT_TRUE(after.delays.isEmpty());
    model->recorded(ModifierGesture::tap(62), TriggerSpec::rightOption());
    EXPECT_EQ(log.last(), "changed");
    EXPECT_TRUE(log.contains("setTrigger(62, tap)"));
    EXPECT_EQ(after.delays, QList<double>{0.62});

    make(SetupStep::shortcut, granted);
    // Key 79 is already the current trigger here, so one press is enough. The count of 2 includes
    // the delay left from the first model.
    model->recordedKey(79, 0, false, std::nullopt, {79, TriggerMode::press});
    EXPECT_EQ(after.delays.size(), 2);
    model->recordedCapsLock();
    EXPECT_EQ(model->flow().recorderMessage(), std::nullopt) << "recording ended";
}

TEST_F(SetupModelTest, KeyFiredOffTheShortcutStepOnlyTellsAndPolls)
{
    make(SetupStep::tryIt, granted);
    const SetupFlow before = model->flow();
    QSignalSpy flowChanged(model.get(), &SetupModel::flowChanged);
    model->keyFired();
    EXPECT_EQ(model->flow(), before);
    EXPECT_EQ(flowChanged.count(), 0);
    EXPECT_EQ(log, QStringList{"changed"});
    EXPECT_EQ(after.delays, QList<double>{0.62});
    EXPECT_TRUE(defaults.keys().isEmpty());
}

TEST_F(SetupModelTest, APollScheduledBeforeTheModelWentAwayDoesNothing)
{
    make(SetupStep::shortcut, granted);
    model->keyFired();
    int measured = 0;
    // The clock still holds the poll of the model replaced here. Running it must neither touch the
    // destroyed model nor reach the new one, whose measurements are counted.
    model = std::make_unique<SetupModel>(SetupFlow(granted, std::nullopt, 0, false, KeyboardKind::other),
                                         QList<TrySample>{TrySample::en}, [&] {
                                             ++measured;
                                             return granted;
                                         });
    after.advanceTo(5);
    EXPECT_EQ(measured, 0);
}

TEST_F(SetupModelTest, PollsMeasureTheMenuBarOnly)
{
    make(SetupStep::done, granted);
    QSignalSpy hidden(model.get(), &SetupModel::menuBarIconHiddenChanged);
    std::optional<bool> measured;
    int asked = 0;
    model->measureMenuBar = [&] {
        ++asked;
        return measured;
    };
    model->poll();
    EXPECT_FALSE(model->menuBarIconHidden());
    measured = true;
    model->poll();
    EXPECT_TRUE(model->menuBarIconHidden());
    model->poll();
    // An empty answer means unknown and keeps the last known value, so the icon stays hidden and
    // no second signal is sent.
    measured.reset();
    model->poll();
    EXPECT_TRUE(model->menuBarIconHidden());
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_EQ(asked, 4);
    // Neither of these asks about the menu bar, so the count stays at the four polls.
    model->recheck();
    model->becameActive();
    EXPECT_EQ(asked, 4);
}

TEST_F(SetupModelTest, ObservedFieldsNotifyOnlyOnChange)
{
    make(SetupStep::tryIt, granted);
    QSignalSpy moving(model.get(), &SetupModel::movingChanged);
    QSignalSpy problem(model.get(), &SetupModel::moveProblemChanged);
    QSignalSpy sample(model.get(), &SetupModel::sampleChanged);
    QSignalSpy flow(model.get(), &SetupModel::flowChanged);
    model->setMoving(false);
    model->setMoving(true);
    model->setMoving(true);
    model->setMoveProblem(QStringLiteral("no room"));
    model->setMoveProblem(QStringLiteral("no room"));
    // English is already the sample, so this is silent. "nl" gives the one signal, and the unknown
    // "xx" is ignored, leaving Dutch.
    model->setSample(TrySample::en);
    model->setSampleRaw(QStringLiteral("nl"));
    model->setSampleRaw(QStringLiteral("xx"));
    model->skipTry();
    // The first skip already led to the done step, so this one changes nothing.
    model->skipTry();
    EXPECT_EQ(moving.count(), 1);
    EXPECT_EQ(problem.count(), 1);
    EXPECT_EQ(model->moveProblemText(), "no room");
    EXPECT_EQ(sample.count(), 1);
    EXPECT_EQ(model->sample(), TrySample::nl);
    EXPECT_EQ(flow.count(), 1);
    EXPECT_EQ(model->step(), "done");
}

// The eject hint shows on the first step the moved copy's setup shows, whichever that is, and goes with it.
TEST_F(SetupModelTest, TheEjectHintGoesWithTheFirstStep)
{
    make(std::nullopt, granted); // accessibility on: setup opens on the shortcut step
    ASSERT_EQ(step(), SetupStep::shortcut);
    model->setEjectHint(true);
    // Watched only after the hint was set, so the single signal counted is its removal when the
    // step changes.
    QSignalSpy hint(model.get(), &SetupModel::ejectHintChanged);
    model->poll(); // the same step
    model->keyboardSeen(0);
    EXPECT_TRUE(model->ejectHint());
    model->primary(); // on to try it
    EXPECT_FALSE(model->ejectHint());
    EXPECT_EQ(hint.count(), 1);
}

TEST_F(SetupModelTest, KeyboardSeenChangesOnlyTheRecordersKind)
{
    make(SetupStep::shortcut, granted);
    // One tap leaves a candidate waiting to be repeated, which the cases below can keep or lose.
    model->recorded(ModifierGesture::tap(62), TriggerSpec::rightOption());
    log.clear();
    defaults.remove(SetupFlow::stepKey);
    const struct {
        qint16 type;
        KeyboardKind kind;
        bool keepsCandidate;
    } cases[] = {{40, KeyboardKind::other, true}, {42, KeyboardKind::other, true}, {41, KeyboardKind::other, true},
                 {45, KeyboardKind::apple, false}};
    for (const auto& c : cases) {
        model->keyboardSeen(c.type);
        EXPECT_EQ(model->flow().keyboard(), c.kind) << c.type;
        EXPECT_EQ(model->flow().recorder().candidate.has_value(), c.keepsCandidate) << c.type;
    }
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(defaults.keys().isEmpty());
}
