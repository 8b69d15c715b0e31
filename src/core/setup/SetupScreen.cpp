/*
 * Computes the whole setup window from one set of inputs, with nothing kept between calls; time
 * enters only as the `now` value of the inputs. It first settles which trigger applies and how it
 * is worded, because the copy, the celebration line and the pictures all use that phrase. A final
 * switch over the step picks the secondary control and gathers the extra lines, which the
 * file-local helpers build as ordered lists.
 */
#include "setup/SetupScreen.h"

#include "install/LaunchAtLogin.h"
#include "setup/PermissionGap.h"
#include "shell/Keycaps.h"

#include <algorithm>

namespace mendra {

namespace {

using Extra = SetupScreen::Extra;

Extra note(const QString& symbol, const QString& text)
{
    // The last field stays empty because only a card carries a separate sentence.
    return {Extra::Kind::note, symbol, text, {}};
}

const QString warningSymbol = QStringLiteral("exclamationmark.circle");

// Builds the permission step's lines in display order. A failed restart comes first and appears
// whatever follows. After it comes either the help card or one warning per missing permission,
// never both. The restart button closes the second form, and only when key access is among the
// gaps.
QList<Extra> permissionExtras(const SetupScreen::Inputs& in)
{
    const SetupFlow& flow = in.flow;
    QList<Extra> extras;
    if (in.restartFailed)
        extras << note(warningSymbol, SetupCopy::restartFailed());
    // The answer depends on the time passed in, so the same flow can give plain warnings at one
    // moment and the card at a later one.
    if (const std::optional<FixKind> kind = flow.fixKind(in.now)) {
        extras << Extra{Extra::Kind::card, {}, SetupCopy::fixTitle(*kind, in.accessibilitySwitch),
                        SetupCopy::fixLine(*kind, in.accessibilitySwitch)};
    } else {
        for (const PermissionGap gap : flow.missing())
            extras << note(warningSymbol, PermissionGaps::line(gap));
        if (std::find(flow.missing().begin(), flow.missing().end(), PermissionGap::keyAccess) != flow.missing().end())
            extras << Extra{Extra::Kind::restartButton, {}, SetupCopy::restartButton(), {}};
    }
    return extras;
}

// Programs started before accessibility came on: said where access is asked for, and where setup ends only while
// a program still needs its restart. Once it is on, the programs still to restart are named alone.
QList<Extra> restartApps(const SetupScreen::Inputs& in)
{
    if (!SetupCopy::showsRestartAppsNote(in.flow.current()))
        return {};
    // An empty list silences only the done step; the permission step goes on to show the general
    // note.
    if (in.flow.current() == SetupStep::done && in.programsToRestart.isEmpty())
        return {};
    const bool on = in.flow.facts().trusted;
    const QString symbol = QStringLiteral("arrow.clockwise");
    // With access on and programs listed, their line replaces the general note instead of
    // following it.
    if (on && !in.programsToRestart.isEmpty())
        return {note(symbol, SetupCopy::restartAppsLine(in.programsToRestart, true))};
    QString text = SetupCopy::restartAppsNote();
    // Reached with access off, or with access on and an empty list. Only the first can add names:
    // the general note, a space, then the line for the listed programs. The second leaves the
    // general note alone.
    if (!on && !in.programsToRestart.isEmpty())
        text += u' ' + SetupCopy::restartAppsLine(in.programsToRestart, false);
    return {note(symbol, text)};
}

// At most two notes result. The first three cases exclude each other in order of priority: a press
// that worked hides a recorder message, which in turn hides the request to repeat a candidate.
QList<Extra> shortcutExtras(const SetupScreen::Inputs& in, const std::optional<QString>& gesture)
{
    const SetupFlow& flow = in.flow;
    QList<Extra> extras;
    if (flow.keyWorked())
        extras << note(QStringLiteral("checkmark.circle"), SetupCopy::gotIt(gesture.value_or(QString())));
    else if (flow.recorderMessage())
        extras << note(warningSymbol, *flow.recorderMessage());
    else if (const auto& candidate = flow.recorder().candidate)
        extras << note(QStringLiteral("hand.tap"), candidate->mode == TriggerMode::press ? SetupCopy::pressAgain()
                                                                                           : SetupCopy::tapAgain());
    // Independent of the chain above, so this note can stand below any of its results or alone.
    if (flow.f18Detected())
        extras << note(QStringLiteral("keyboard"), SetupCopy::f18Line());
    return extras;
}

} // namespace

SetupScreen SetupScreen::of(const Inputs& in)
{
    const SetupFlow& flow = in.flow;
    const KeyboardKind keyboard = flow.keyboard();
    SetupScreen s;
    s.step = flow.current();
    // The override wins over the stored choice, and option is the last resort. With no override
    // and a stored text that names no choice, the result is therefore option.
    s.choice = in.tapOverride.value_or(TapTrigger::fromRaw(in.tapRaw).value_or(TapTrigger::option));
    // Only the key choice takes its phrase from the key spec; the others supply their own, which
    // may be absent. The two calls take keyboard and layout in opposite order.
    s.gesture = s.choice == TapTrigger::key ? std::optional<QString>(in.keySpec.instruction(keyboard, in.layout))
                                            : s.choice.instruction(in.layout, keyboard);
    s.copy = SetupCopy::forStep(s.step, s.gesture,
                                SetupCopy::headlineKey(s.choice, in.keySpec, keyboard, in.layout),
                                in.menuBarIconHidden);

    // The flow's celebration counts only on the try-it step. It replaces the headline and
    // sentence, while `copy` keeps the step's regular wording.
    const bool celebrating = s.step == SetupStep::tryIt && flow.celebrating();
    s.headlinePlain = celebrating ? QStringLiteral("That's ") : s.copy.plain;
    s.headlineItalic = celebrating ? QStringLiteral("it.") : s.copy.italic;
    s.line = celebrating ? SetupCopy::celebrateLine(s.gesture) : s.copy.line;

    // A moving flag still set on another step has no effect, so it cannot disable that step's
    // button or change its title.
    const bool moving = s.step == SetupStep::move && in.moving;
    // These two steps have no primary button, though the title below is filled in for them as
    // well.
    s.hasPrimary = s.step != SetupStep::shortcut && s.step != SetupStep::tryIt;
    s.primaryTitle = moving ? QStringLiteral("Moving...") : s.copy.button;
    s.primaryDisabled = moving;

    s.demoCaps = TriggerCaps::forTrigger(s.choice, in.fixShortcut, in.keySpec, in.layout, keyboard).caps;
    s.demoKeyLine = SetupCopy::capitalised(s.gesture.value_or(QStringLiteral("press your shortcut")));
    // False only when no candidate is pending, the choice is key and the spec is the right Option
    // default. A stored choice of option thus counts as changed even with the default spec, and a
    // pending candidate does so before it is accepted. The shortcut step offers its reset on this
    // value.
    s.keyChanged = flow.recorder().candidate.has_value() || s.choice != TapTrigger::key
        || in.keySpec != TriggerSpec::rightOption();
    s.granted = flow.facts().trusted;
    // Besides marking the switch row, this hides the check-again control in the switch below.
    s.highlightFix = flow.showsFix(in.now);
    s.switchRow = SettingsRowIllustration::texts(in.accessibilitySwitch);
    s.trayShown = !in.menuBarIconHidden;

    // A case that sets no secondary leaves it at none with an empty title, as on the shortcut step
    // with an unchanged key or the try-it step while celebrating.
    switch (s.step) {
    case SetupStep::move:
        if (in.moveProblem)
            s.extras << note(warningSymbol, SetupCopy::moveProblem(*in.moveProblem));
        s.secondary = Secondary::quit;
        s.secondaryTitle = SetupCopy::quit();
        break;
    case SetupStep::permission:
        // Permission lines come before the note about restarting programs.
        s.extras = permissionExtras(in) + restartApps(in);
        if (!s.highlightFix) {
            s.secondary = Secondary::checkAgain;
            s.secondaryTitle = SetupCopy::checkAgain();
        }
        break;
    case SetupStep::shortcut:
        s.extras = shortcutExtras(in, s.gesture);
        if (s.keyChanged) {
            s.secondary = Secondary::resetTrigger;
            s.secondaryTitle = SetupCopy::reset(keyboard);
        }
        break;
    case SetupStep::tryIt:
        if (!flow.celebrating()) {
            s.secondary = Secondary::skipTry;
            s.secondaryTitle = SetupCopy::skipTry();
        }
        break;
    case SetupStep::done:
        s.extras = restartApps(in);
        s.secondary = Secondary::launchAtLogin;
        s.secondaryTitle = LaunchAtLogin::toggleLabel();
        break;
    }
    // Whichever step the moved copy's setup opens on; the copy on the medium itself (the move step) has none.
    if (in.ejectHint && s.step != SetupStep::move)
        s.extras.prepend(note(QStringLiteral("eject"), SetupCopy::ejectYourself()));
    return s;
}

} // namespace mendra
