/*
 * Builds the sentences and button labels of the setup steps. Most of them are assembled around a
 * gesture phrase such as "press your shortcut", which comes from a trigger or from a default.
 * Overloads that take a trigger first turn it into that phrase and then call the version that
 * takes text. Product names are filled in by named(), before other values go into the same
 * sentence.
 */
#include "setup/SetupCopy.h"

#include "setup/FixDemo.h"
#include "shell/Brand.h"

namespace mendra::SetupCopy {

namespace {

const QChar noBreakSpace(0x00A0);

// Texts name the product by `%1`.
QString named(const QString& text)
{
    // Replaces every %1 at once and leaves %2 and %3 in place, so a later arg call fills those,
    // lowest number first.
    return text.arg(Brand::name);
}

QString gestureOrDefault(const std::optional<QString>& gesture)
{
    // The phrase starts in lower case and has no full stop, because callers put it in the middle
    // of a sentence.
    return gesture.value_or(QStringLiteral("press your shortcut"));
}

QString howToFix(const QString& gesture)
{
    return QStringLiteral("Select text anywhere, or put your cursor in the box you are typing in, and ") + gesture
        + u'.';
}

QString keyText(const KeyboardLayout& layout)
{
    return TapTrigger::topLeftGlyph(layout);
}

} // namespace

// The first string of each result ends in a space, as the second one continues it. keyWords
// matters on the shortcut step alone, and menuBarIconHidden on the done step alone.
SetupScreenCopy forStep(SetupStep step, const std::optional<QString>& gesture, const std::optional<QString>& keyWords,
                        bool menuBarIconHidden)
{
    const QString g = gestureOrDefault(gesture);
    switch (step) {
    case SetupStep::move:
        return {named(QStringLiteral("First, move %1 to ")), QStringLiteral("Applications"),
                named(QStringLiteral("%1 starts when you log in only from an applications folder. One click copies %1 "
                                     "there and reopens it.")),
                QStringLiteral("Move to Applications and reopen")};
    case SetupStep::permission:
        return {named(QStringLiteral("Allow %1 to fix the ")), QStringLiteral("text you write"),
                named(QStringLiteral("Turn on accessibility for your desktop. %1 reads the text you select, or the box "
                                     "you are typing in, and only when you use your key.")),
                accessibilityButton()};
    case SetupStep::shortcut:
        return {QStringLiteral("Your fix key: "), keyWords.value_or(QStringLiteral("your shortcut")),
                QStringLiteral("Try it now: ") + g + QStringLiteral(". Prefer another key? Press it now."),
                QStringLiteral("Continue")};
    case SetupStep::tryIt:
        // Here the gesture opens a sentence, so it needs a capital; on the shortcut step it
        // follows a colon and stays as it is.
        return {QStringLiteral("Now try it on "), QStringLiteral("a message"),
                QStringLiteral("The sentence is selected. ") + capitalised(g) + u'.', QStringLiteral("Continue")};
    case SetupStep::done:
        // Body and button have to change together: doneButton() says the program is in the system
        // tray, which would be untrue without one.
        if (menuBarIconHidden)
            return {QStringLiteral("You're "), QStringLiteral("all set"),
                    howToFix(g)
                        + named(QStringLiteral(" Your desktop has no system tray, so the %1 icon can't show. For "
                                               "Settings, open %1 again from your applications menu.")),
                    QStringLiteral("Done")};
        return {QStringLiteral("You're "), QStringLiteral("all set"),
                named(QStringLiteral("%1 lives in your system tray and starts when you log in. ")) + howToFix(g),
                doneButton()};
    }
    return {};
}

SetupScreenCopy forStep(SetupStep step, TapTrigger tap, const QString& key)
{
    // With no key words given, the shortcut step's headline falls back to "your shortcut", and the
    // done step takes its system tray wording.
    return forStep(step, tap.instruction(key), std::nullopt, false);
}

SetupScreenCopy forStep(SetupStep step, TapTrigger tap, const KeyboardLayout& layout)
{
    return forStep(step, tap, keyText(layout));
}

QString celebrateLine(const std::optional<QString>& gesture)
{
    // No-break spaces hold the gesture together, so a line never wraps inside "press your
    // shortcut". The replacement works on a temporary copy and leaves the caller's text alone.
    return howToFix(gestureOrDefault(gesture).replace(u' ', noBreakSpace));
}

QString celebrateLine(TapTrigger tap, const QString& key)
{
    return celebrateLine(tap.instruction(key));
}

QString celebrateLine(TapTrigger tap, const KeyboardLayout& layout)
{
    return celebrateLine(tap, keyText(layout));
}

QString celebrate(const std::optional<QString>& gesture)
{
    // Undoes the no-break spaces of celebrateLine(), so this longer text can wrap at any space.
    return QStringLiteral("That's it. ") + celebrateLine(gesture).replace(noBreakSpace, u' ');
}

QString celebrate(TapTrigger tap, const QString& key)
{
    return celebrate(tap.instruction(key));
}

QString celebrate(TapTrigger tap, const KeyboardLayout& layout)
{
    return celebrate(tap, keyText(layout));
}

QString gotIt(const QString& gesture)
{
    return QStringLiteral("Got it: ") + gesture + QStringLiteral(" to fix");
}

QString reset(KeyboardKind keyboard)
{
    // "right Option (⌥)" on an Apple keyboard, "right Alt" on any other.
    return QStringLiteral("Reset to ") + TriggerSpec::rightOption().keySpoken(keyboard);
}

std::optional<QString> headlineKey(TapTrigger tap, const TriggerSpec& spec, KeyboardKind keyboard,
                                   const KeyboardLayout& layout)
{
    // Gives words for a headline, not an instruction; a trigger that is off has none, and
    // forStep() then writes "your shortcut".
    switch (tap) {
    case TapTrigger::option:
    case TapTrigger::command:
        // The dereference relies on modifierName() having a name for both of these triggers.
        return *tap.modifierName(keyboard) + QStringLiteral(", twice");
    case TapTrigger::off:
        return std::nullopt;
    case TapTrigger::section:
        return keyText(layout);
    case TapTrigger::key:
        // Apple modifier keys spelled out ("right Command"); any other key by its name on this keyboard.
        return spec.keyWords(keyboard, layout);
    }
    return std::nullopt;
}

QString shownTrigger(const std::optional<TriggerSpec>& candidate, const std::optional<TriggerSpec>& current,
                     TapTrigger stored, const KeyboardLayout& layout, KeyboardKind keyboard)
{
    // A candidate comes before the current trigger, and the stored one is asked last. If that has
    // no instruction either, the default phrase stands in.
    if (candidate)
        return candidate->instruction(keyboard, layout);
    if (current)
        return current->instruction(keyboard, layout);
    return gestureOrDefault(stored.instruction(layout, keyboard));
}

QString accessibilityButton()
{
    return QStringLiteral("Turn on accessibility");
}

QString fixTitle(FixKind kind, const std::optional<DesktopAccessibility::Place>& place)
{
    // Without a switch in the desktop's settings the advice can only point to the setup's own
    // button.
    if (!place)
        return kind == FixKind::staleGrant ? staleFixTitle()
                                           : QStringLiteral("Make sure accessibility is on: press %1 again")
                                                 .arg(accessibilityButton());
    if (kind == FixKind::staleGrant)
        return QStringLiteral("Still not on? Switch accessibility off and on again");
    // On Xfce this ends in "or turn on Enable assistive technologies in Settings › Accessibility".
    return QStringLiteral("Make sure accessibility is on: press %1, or turn on %2 in %3")
        .arg(accessibilityButton(), place->toggle, place->path);
}

QString fixLine(FixKind kind, const std::optional<DesktopAccessibility::Place>& place)
{
    if (!place)
        return kind == FixKind::staleGrant ? staleFixLine()
                                           : named(QStringLiteral("Still waiting after that? Restart %1."));
    // named() has used up %1 by the time arg runs, so the path goes to %2 and the toggle to %3.
    if (kind == FixKind::staleGrant)
        return named(QStringLiteral("In %2, switch %3 off, then on again, and restart %1."))
            .arg(place->path, place->toggle);
    return named(QStringLiteral("If it's already on, switch it off and on again, then come back to %1. Still waiting "
                                "after that? Restart %1."));
}

QString capitalised(QString text)
{
    // An empty text has no first character to write to. The parameter is a copy, so the caller's
    // string keeps its case.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString demoEyebrow()
{
    return QStringLiteral("This is all it does");
}

QString demoFixed()
{
    return QStringLiteral("Fixed");
}

QString staleFixTitle()
{
    static const QString text = QStringLiteral("Still not on? Turn accessibility on again");
    return text;
}

QString staleFixLine()
{
    // Built on the first call and kept; the button's label goes into %2 after the product name has
    // filled %1.
    static const QString text = named(QStringLiteral("Press %2, then restart %1.")).arg(accessibilityButton());
    return text;
}

QString restartButton()
{
    return named(QStringLiteral("Restart %1"));
}

QString restartFailed()
{
    return named(QStringLiteral("Couldn't restart. Quit and open %1 again"));
}

QString f18Line()
{
    return named(QStringLiteral("Your keyboard sends \u00A7 as F18; %1 handles that."));
}

QString changeShortcut()
{
    return QStringLiteral("Change shortcut");
}

QString doneButton()
{
    return named(QStringLiteral("Done. %1 is in your system tray"));
}

QString skipTry()
{
    return QStringLiteral("Skip this step");
}

QString help()
{
    return QStringLiteral("Help");
}

QString tapAgain()
{
    return QStringLiteral("Tap it again to confirm");
}

QString pressAgain()
{
    return QStringLiteral("Press it again to confirm");
}

QString ejectYourself()
{
    return named(QStringLiteral("You can eject the %1 disk now."));
}

QString restartAppsNote()
{
    return named(QStringLiteral(
        "Programs that were already open when accessibility came on can't be read until you restart them. Chromium "
        "and Electron apps need a restart with --force-renderer-accessibility before %1 can read them."));
}

bool showsRestartAppsNote(SetupStep step)
{
    return step == SetupStep::permission || step == SetupStep::done;
}

QString restartAppsLine(const QStringList& programs, bool accessibilityOn)
{
    // Three names, or four when the fourth would otherwise be "1 more".
    constexpr qsizetype listed = 3;
    // Four programs are all named, while five become three names and "2 more".
    QStringList shown = programs.mid(0, programs.size() > listed + 1 ? listed : programs.size());
    if (shown.size() < programs.size())
        shown << QStringLiteral("%1 more").arg(programs.size() - shown.size());
    // value(0) gives an empty string for an empty list, where an index would be out of range.
    QString list = shown.value(0);
    // Only the last item gets "and", which gives "A, B, C and 2 more" for five programs.
    for (qsizetype i = 1; i < shown.size(); ++i)
        list += (i + 1 == shown.size() ? QStringLiteral(" and ") : QStringLiteral(", ")) + shown[i];
    // "it" or "them" follows the number of programs passed in. Both values go in with one arg
    // call, so a "%3" within a program's name is not taken for a place to fill.
    if (accessibilityOn)
        return named(QStringLiteral("Restart %2 so %1 can read %3."))
            .arg(list, programs.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    return QStringLiteral("Open now: ") + list + u'.';
}

QString moveProblem(const QString& problem)
{
    // The problem text goes in last, so a percent sign in it is left as it stands.
    return named(QStringLiteral("Couldn't move it (%2). Move the %1 folder into Applications in your home folder "
                                "with your file manager, then open it from there."))
        .arg(problem);
}

QString quit()
{
    return QStringLiteral("Quit");
}

QString checkAgain()
{
    return QStringLiteral("I turned it on, check again");
}

QStringList correctTexts()
{
    // Collects the texts from the functions that supply them instead of repeating the words, so an
    // edit to the demonstration sentence or to a sample shows up here too.
    return {FixDemo::after(), slackMessage(TrySample::en), slackMessage(TrySample::nl),
            TrySample(TrySample::en).fixed(), TrySample(TrySample::nl).fixed()};
}

QString slackMessage(TrySample sample)
{
    // Every sample other than the English one gets the Dutch message.
    if (sample == TrySample::en)
        return QStringLiteral("Did you send the report?");
    return QStringLiteral("Heb je de offerte al gestuurd?");
}

} // namespace mendra::SetupCopy
