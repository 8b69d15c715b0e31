#include "setup/SetupScreen.h"

#include "install/LaunchAtLogin.h"
#include "setup/PermissionGap.h"

#include "support/QtPrinters.h"
#include "support/SetupPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;
using Extra = SetupScreen::Extra;
using Secondary = SetupScreen::Secondary;

namespace {

constexpr SetupFacts notInstalled{false, false, false};
constexpr SetupFacts untrusted{true, false, false};
constexpr SetupFacts keysMissing{true, true, false};
constexpr SetupFacts granted{true, true, true};

SetupFlow flowAt(SetupStep step, SetupFacts facts = granted, KeyboardKind keyboard = KeyboardKind::other)
{
    // Resuming at try-it or done skips the steps before them once their facts hold.
    const std::optional<SetupStep> resume = step >= SetupStep::shortcut ? std::optional(step) : std::nullopt;
    SetupFlow flow(facts, resume, 0, false, keyboard);
    EXPECT_EQ(flow.current(), step);
    return flow;
}

SetupScreen::Inputs on(SetupFlow flow, const QString& tapRaw = QStringLiteral("key"))
{
    SetupScreen::Inputs in{std::move(flow)};
    in.tapRaw = tapRaw;
    return in;
}

Extra note(const QString& symbol, const QString& text)
{
    return {Extra::Kind::note, symbol, text, {}};
}

QStringList symbolsOf(const SetupScreen& screen)
{
    QStringList symbols;
    for (const Extra& extra : screen.extras)
        symbols << (extra.kind == Extra::Kind::note ? extra.symbol
                                                    : extra.kind == Extra::Kind::card ? QStringLiteral("<card>")
                                                                                      : QStringLiteral("<restart>"));
    return symbols;
}

} // namespace

TEST(SetupScreen, EveryStepHasItsButtonsAndSecondaryControl)
{
    struct Case {
        SetupStep step;
        SetupFacts facts;
        bool primary;
        Secondary secondary;
        QString secondaryTitle;
    };
    const Case cases[] = {
        {SetupStep::move, notInstalled, true, Secondary::quit, "Quit"},
        {SetupStep::permission, untrusted, true, Secondary::checkAgain, "I turned it on, check again"},
        // The right-Alt tap stored and no candidate: nothing to reset.
        {SetupStep::shortcut, granted, false, Secondary::none, ""},
        {SetupStep::tryIt, granted, false, Secondary::skipTry, SetupCopy::skipTry()},
        {SetupStep::done, granted, true, Secondary::launchAtLogin, LaunchAtLogin::toggleLabel()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.step).toStdString());
        const SetupScreen screen = SetupScreen::of(on(flowAt(c.step, c.facts)));
        EXPECT_EQ(screen.step, c.step);
        EXPECT_EQ(screen.hasPrimary, c.primary);
        EXPECT_EQ(screen.primaryTitle, screen.copy.button);
        EXPECT_FALSE(screen.primaryDisabled);
        EXPECT_EQ(screen.secondary, c.secondary);
        EXPECT_EQ(screen.secondaryTitle, c.secondaryTitle);
        EXPECT_EQ(screen.headlinePlain, screen.copy.plain);
        EXPECT_EQ(screen.line, screen.copy.line);
    }
}

TEST(SetupScreen, TheTriggerChoiceGivesThePhraseCapsAndKeyLine)
{
    struct Case {
        QString tapRaw;
        std::optional<QString> gesture;
        QStringList caps;
        QString keyLine;
        bool keyChanged;
    };
    const Case cases[] = {
        {"key", "tap right Alt", {"right Alt"}, "Tap right Alt", false},
        // A stored string that names no choice is the Option double tap, read as Alt on a PC keyboard.
        {"sideways", "tap Alt twice", {"Alt", "Alt"}, "Tap Alt twice", true},
        {"option", "tap Alt twice", {"Alt", "Alt"}, "Tap Alt twice", true},
        {"command", "tap Super twice", {"Super", "Super"}, "Tap Super twice", true},
        {"section", "press `", {"`"}, "Press `", true},
        // Off: the shortcut's caps, and the key line names no key.
        {"off", std::nullopt, {"Ctrl", "Alt", "G"}, "Press your shortcut", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapRaw.toStdString());
        SetupScreen::Inputs in = on(flowAt(SetupStep::permission, untrusted), c.tapRaw);
        in.fixShortcut = HotkeyCombo::primary();
        const SetupScreen screen = SetupScreen::of(in);
        EXPECT_EQ(screen.gesture, c.gesture);
        EXPECT_EQ(screen.demoCaps, c.caps);
        EXPECT_EQ(screen.demoKeyLine, c.keyLine);
        EXPECT_EQ(screen.keyChanged, c.keyChanged);
    }

    // The key trigger named on an Apple keyboard; an override of the stored choice and key wins.
    const SetupScreen apple =
        SetupScreen::of(on(flowAt(SetupStep::shortcut, granted, KeyboardKind::apple), QStringLiteral("key")));
    EXPECT_EQ(apple.gesture, QStringLiteral("tap right Option (\u2325)"));
    SetupScreen::Inputs overridden = on(flowAt(SetupStep::shortcut), QStringLiteral("option"));
    overridden.tapOverride = TapTrigger::key;
    overridden.keySpec = {TriggerKeys::pause, TriggerMode::press};
    const SetupScreen pause = SetupScreen::of(overridden);
    EXPECT_EQ(pause.gesture, QStringLiteral("press Pause"));
    EXPECT_TRUE(pause.keyChanged);
    EXPECT_EQ(pause.secondary, Secondary::resetTrigger);
    EXPECT_EQ(pause.secondaryTitle, "Reset to right Alt");
}

TEST(SetupScreen, MovingDisablesThePrimaryButtonAndAFailedMoveSaysWhy)
{
    SetupScreen::Inputs in = on(flowAt(SetupStep::move, notInstalled));
    in.moving = true;
    const SetupScreen moving = SetupScreen::of(in);
    EXPECT_EQ(moving.primaryTitle, "Moving...");
    EXPECT_TRUE(moving.primaryDisabled);

    in.moving = false;
    in.moveProblem = QStringLiteral("~/Applications: no space left");
    const SetupScreen failed = SetupScreen::of(in);
    EXPECT_EQ(failed.primaryTitle, failed.copy.button);
    ASSERT_EQ(failed.extras.size(), 1);
    EXPECT_EQ(failed.extras[0].symbol, "exclamationmark.circle");
    EXPECT_TRUE(failed.extras[0].text.startsWith("Couldn't move it (~/Applications: no space left). "))
        << failed.extras[0].text.toStdString();
    // An empty failure text still gives the line, with nothing between the brackets.
    in.moveProblem = QString();
    EXPECT_TRUE(SetupScreen::of(in).extras[0].text.startsWith("Couldn't move it (). "));
}

TEST(SetupScreen, ThePermissionStepShowsItsNotesTheHelpCardOrTheGaps)
{
    // The missing switch, once the user came back, then the note about programs to restart.
    SetupFlow flow = flowAt(SetupStep::permission, untrusted);
    (void)flow.recheck(untrusted, 1);
    SetupScreen::Inputs in = on(flow);
    in.now = 1;
    SetupScreen screen = SetupScreen::of(in);
    EXPECT_EQ(symbolsOf(screen), (QStringList{"exclamationmark.circle", "arrow.clockwise"}));
    EXPECT_EQ(screen.extras[0].text, PermissionGaps::line(PermissionGap::accessibility));
    EXPECT_EQ(screen.extras[1].text, SetupCopy::restartAppsNote());
    EXPECT_FALSE(screen.highlightFix);
    EXPECT_EQ(screen.secondary, Secondary::checkAgain);

    // The eject and restart notes come first; 20 s on, the help card replaces the gaps and "check again".
    in.ejectHint = true;
    in.restartFailed = true;
    in.now = 21;
    in.programsToRestart = {QStringLiteral("Chromium")};
    screen = SetupScreen::of(in);
    EXPECT_EQ(symbolsOf(screen), (QStringList{"eject", "exclamationmark.circle", "<card>", "arrow.clockwise"}));
    EXPECT_EQ(screen.extras[1].text, SetupCopy::restartFailed());
    EXPECT_EQ(screen.extras[2].text, SetupCopy::fixTitle(FixKind::checkSwitch));
    EXPECT_EQ(screen.extras[2].line, SetupCopy::fixLine(FixKind::checkSwitch));
    EXPECT_EQ(screen.extras[3].text, SetupCopy::restartAppsNote() + " Open now: Chromium.");
    EXPECT_TRUE(screen.highlightFix);
    EXPECT_EQ(screen.secondary, Secondary::none);
    // Without a switch of the desktop's own, the card and the picture show the setup's button; on Xfce its switch.
    EXPECT_EQ(screen.switchRow, SettingsRowIllustration::texts(std::nullopt));
    EXPECT_TRUE(screen.switchRow.path.endsWith("Turn on accessibility"));
    in.accessibilitySwitch = DesktopAccessibility::place(QStringLiteral("XFCE"));
    screen = SetupScreen::of(in);
    EXPECT_EQ(screen.extras[2].text, SetupCopy::fixTitle(FixKind::checkSwitch, in.accessibilitySwitch));
    EXPECT_TRUE(screen.extras[2].text.contains("Settings \u203A Accessibility"));
    EXPECT_EQ(screen.switchRow.title, "Enable assistive technologies");

    // Trusted but the keys cannot be watched: that gap, and the button that restarts the program.
    const SetupScreen keys = SetupScreen::of(on(flowAt(SetupStep::permission, keysMissing)));
    EXPECT_EQ(symbolsOf(keys), (QStringList{"exclamationmark.circle", "<restart>", "arrow.clockwise"}));
    EXPECT_EQ(keys.extras[0].text, PermissionGaps::line(PermissionGap::keyAccess));
    EXPECT_EQ(keys.extras[1].text, SetupCopy::restartButton());
    EXPECT_TRUE(keys.granted);
}

// After the relaunch, setup may open on any step: the eject hint leads the lines of whichever it is. The copy
// on the medium itself (the move step) never shows it.
TEST(SetupScreen, TheEjectHintLeadsTheLinesOfAnyStepButMove)
{
    const Extra eject = note("eject", SetupCopy::ejectYourself());
    EXPECT_EQ(eject.text, "You can eject the Corvane disk now.");
    for (const SetupStep step : {SetupStep::permission, SetupStep::shortcut, SetupStep::tryIt, SetupStep::done}) {
        SCOPED_TRACE(rawValue(step).toStdString());
        SetupScreen::Inputs in = on(flowAt(step, step == SetupStep::permission ? untrusted : granted));
        const QList<Extra> without = SetupScreen::of(in).extras;
        in.ejectHint = true;
        EXPECT_EQ(SetupScreen::of(in).extras, QList<Extra>{eject} + without);
    }
    SetupScreen::Inputs move = on(flowAt(SetupStep::move, notInstalled));
    move.ejectHint = true;
    EXPECT_EQ(SetupScreen::of(move).extras, QList<Extra>());
}

TEST(SetupScreen, TheShortcutStepTellsWhatTheKeyDid)
{
    const TriggerSpec current = TriggerSpec::rightOption();
    // A candidate asks to be pressed again; a double-tap candidate to be tapped again.
    SetupFlow flow = flowAt(SetupStep::shortcut);
    (void)flow.recordedKey(TriggerKeys::pause, 0, false, std::nullopt, current, 1);
    EXPECT_EQ(SetupScreen::of(on(flow)).extras, QList<Extra>{note("hand.tap", SetupCopy::pressAgain())});
    EXPECT_TRUE(SetupScreen::of(on(flow)).keyChanged); // a candidate is a change
    SetupFlow doubled = flowAt(SetupStep::shortcut);
    (void)doubled.recorded(ModifierGesture::doubleTap(TriggerKeys::rightControl), current, 1);
    EXPECT_EQ(SetupScreen::of(on(doubled)).extras, QList<Extra>{note("hand.tap", SetupCopy::tapAgain())});

    // A refusal, with the F18 line beside it.
    SetupFlow refused = flowAt(SetupStep::shortcut);
    (void)refused.recordedKey(79, 0, false, std::nullopt, current, 1); // F18
    (void)refused.recordedKey(0, 0, false, QStringLiteral("a"), current, 2);
    EXPECT_EQ(symbolsOf(SetupScreen::of(on(refused))), (QStringList{"exclamationmark.circle", "keyboard"}));

    // A working key wins over the message and the candidate; the got-it line names the gesture.
    flow.keyFired(3);
    EXPECT_EQ(SetupScreen::of(on(flow)).extras, QList<Extra>{note("checkmark.circle", "Got it: tap right Alt to fix")});
    SetupFlow off = flowAt(SetupStep::shortcut);
    off.keyFired(1);
    EXPECT_EQ(SetupScreen::of(on(off, QStringLiteral("off"))).extras[0].text, "Got it:  to fix");
}

TEST(SetupScreen, TryItCelebratesAndDoneNamesTheProgramsToRestart)
{
    SetupFlow flow = flowAt(SetupStep::tryIt);
    (void)flow.tryFixed(1);
    const SetupScreen celebrating = SetupScreen::of(on(flow));
    EXPECT_EQ(celebrating.headlinePlain, "That's ");
    EXPECT_EQ(celebrating.headlineItalic, "it.");
    EXPECT_EQ(celebrating.line, SetupCopy::celebrateLine(QStringLiteral("tap right Alt")));
    EXPECT_EQ(celebrating.secondary, Secondary::none);
    EXPECT_TRUE(celebrating.extras.isEmpty());

    // Nothing to restart, nothing said: the paragraph about restarting belongs to the programs that need it.
    SetupScreen::Inputs done = on(flowAt(SetupStep::done));
    EXPECT_TRUE(SetupScreen::of(done).extras.isEmpty());
    done.programsToRestart = {QStringLiteral("Chromium"), QStringLiteral("Code")};
    EXPECT_EQ(SetupScreen::of(done).extras,
              QList<Extra>{note("arrow.clockwise", "Restart Chromium and Code so Corvane can read them.")});
    EXPECT_TRUE(SetupScreen::of(done).trayShown);
    // Without a tray the sentence sends the user to the applications menu, and the picture shows it.
    done.menuBarIconHidden = true;
    EXPECT_TRUE(SetupScreen::of(done).line.contains("no system tray"));
    EXPECT_TRUE(SetupScreen::of(done).line.contains("applications menu"));
    EXPECT_FALSE(SetupScreen::of(done).trayShown);
}
