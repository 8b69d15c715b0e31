/*
 * Pins the exact wording that the setup screens show, with GoogleTest cases that call static text
 * functions and compare the returned strings. No window, fixture or shared mutable state is
 * involved, so the tests can run in any order. The inputs that pick a text are the setup step, the
 * trigger and its phrase, the keyboard kind and layout, and the desktop name. Two constants below
 * are shared by several tests, and tables of rows cover the wordings that depend on a combination
 * of inputs. A second suite checks the sample sentences that the user can try a fix on, and which
 * of them are offered for a list of languages.
 */
#include "setup/SetupCopy.h"

#include "setup/FixDemo.h"
#include "setup/PermissionGap.h"
#include "setup/TrySample.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace mendra;

namespace {

// Serves both ways: celebrateLine must have it inside the key phrase, and celebrate must not
// contain it at all.
const QChar nbsp(0x00A0);
// Kept in lower case because it is mostly set mid-sentence. Where it opens a sentence, the copy
// has to raise the first letter itself, giving "Tap right Alt."
const QString tapRightAlt = QStringLiteral("tap right Alt");

} // namespace

// The second argument of forStep is the phrase set into the line, the third is the key name for
// the italic part, and the last one picks between two wordings of the done step. A missing phrase
// or name falls back to "your shortcut", with "press" before it in a line.
TEST(SetupCopy, StepTexts)
{
    const auto shortcut = SetupCopy::forStep(SetupStep::shortcut, std::nullopt, std::nullopt, false);
    EXPECT_EQ(shortcut.plain, "Your fix key: ");
    EXPECT_EQ(shortcut.italic, "your shortcut");
    EXPECT_EQ(shortcut.line, "Try it now: press your shortcut. Prefer another key? Press it now.");
    EXPECT_EQ(shortcut.button, "Continue");

    // Phrase and key name are separate inputs that land in separate fields: "tap right Alt" goes
    // into the line and "right Alt" into the italic part.
    const auto named = SetupCopy::forStep(SetupStep::shortcut, tapRightAlt, QStringLiteral("right Alt"), false);
    EXPECT_EQ(named.italic, "right Alt");
    EXPECT_EQ(named.line, "Try it now: tap right Alt. Prefer another key? Press it now.");

    // The fallback phrase is raised too when it starts a sentence: "press your shortcut" becomes
    // "Press your shortcut."
    EXPECT_EQ(SetupCopy::forStep(SetupStep::tryIt, std::nullopt, std::nullopt, false).line,
              "The sentence is selected. Press your shortcut.");
    // Only the phrase's first letter is raised.
    EXPECT_EQ(SetupCopy::forStep(SetupStep::tryIt, tapRightAlt, std::nullopt, false),
              (SetupScreenCopy{"Now try it on ", "a message", "The sentence is selected. Tap right Alt.", "Continue"}));

    // The two calls differ only in the last flag, so any difference between the results comes from
    // it. The headline has to stay the same, while the line and the button change.
    const auto shown = SetupCopy::forStep(SetupStep::done, tapRightAlt, std::nullopt, false);
    const auto hidden = SetupCopy::forStep(SetupStep::done, tapRightAlt, std::nullopt, true);
    EXPECT_EQ(shown.plain, hidden.plain);
    EXPECT_EQ(shown.italic, hidden.italic);
    EXPECT_NE(shown.line, hidden.line);
    EXPECT_NE(shown.button, hidden.button);
    EXPECT_EQ(shown.line, "Corvane lives in your system tray and starts when you log in. Select text anywhere, or put "
                          "your cursor in the box you are typing in, and tap right Alt.");
    EXPECT_EQ(shown.button, SetupCopy::doneButton());
    // Only the start of this line is fixed. The space at the end of the prefix shows that more
    // text must follow the shared sentence.
    EXPECT_TRUE(hidden.line.startsWith(
        "Select text anywhere, or put your cursor in the box you are typing in, and tap right Alt. "));
    EXPECT_EQ(hidden.button, "Done");
}

// The texts are worded for a Linux desktop: they name no place of another system and read the same everywhere.
TEST(SetupCopy, EveryTextIsWorded)
{
    // Gathers the texts first, so that one loop at the end can hold them all to the same word
    // list. A new text is covered only once it is added here.
    QStringList texts;
    for (const SetupStep step : allSetupSteps)
        for (const bool hidden : {false, true}) {
            // Phrase and key name are both given, so this loop does not reach the fallback
            // wordings; StepTexts covers those.
            const auto copy = SetupCopy::forStep(step, tapRightAlt, QStringLiteral("right Alt"), hidden);
            SCOPED_TRACE(rawValue(step).toStdString());
            // The plain part runs straight on into the italic part, as in "Your fix key: " and
            // "right Alt", so it must carry exactly one space at its end. The line and the button
            // have nothing after them and must end without one.
            EXPECT_TRUE(copy.plain.endsWith(u' ') && !copy.plain.endsWith(QStringLiteral("  ")));
            EXPECT_FALSE(copy.line.endsWith(u' ') || copy.button.endsWith(u' '));
            texts << copy.plain << copy.italic << copy.line << copy.button;
        }
    // The help texts depend on the desktop as well as on the kind of fix, so both kinds are
    // collected for three desktops.
    for (const FixKind kind : {FixKind::checkSwitch, FixKind::staleGrant})
        for (const char* desktop : {"GNOME", "XFCE", "MATE"}) {
            const auto place = DesktopAccessibility::place(QString::fromLatin1(desktop));
            texts << SetupCopy::fixTitle(kind, place) << SetupCopy::fixLine(kind, place);
        }
    for (const PermissionGap gap : {PermissionGap::accessibility, PermissionGap::keyAccess})
        texts << PermissionGaps::line(gap);
    texts << SetupCopy::restartButton() << SetupCopy::restartFailed() << SetupCopy::f18Line()
          << SetupCopy::doneButton() << SetupCopy::ejectYourself() << SetupCopy::restartAppsNote()
          << SetupCopy::celebrate(tapRightAlt);
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // The search is a case-sensitive substring match. "Settings › Accessibility" passes
        // because only "System Settings" is listed, and "Applications" passes without a leading
        // slash. The trigger phrase used above matters too: one naming the Command key would fail
        // here.
        for (const char* other : {"macOS", "System Settings", "Finder", "Dock", "Spotlight", "menu bar", "Command",
                                  "/Applications", "\u2212"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(other))) << other;
        // A placeholder left in a text means its argument was never filled in.
        EXPECT_FALSE(text.contains(QStringLiteral("%1")));
    }
    EXPECT_TRUE(SetupCopy::restartAppsNote().contains(QStringLiteral("--force-renderer-accessibility")));
    // Where access is asked for, and where setup sends the user off to other programs.
    QList<SetupStep> noted;
    // Steps are collected in the order of allSetupSteps, so the comparison below also relies on
    // permission coming before done in that list.
    for (const SetupStep step : allSetupSteps)
        if (SetupCopy::showsRestartAppsNote(step))
            noted << step;
    EXPECT_EQ(noted, (QList<SetupStep>{SetupStep::permission, SetupStep::done}));
}

TEST(SetupCopy, PermissionTexts)
{
    const auto copy = SetupCopy::forStep(SetupStep::permission, std::nullopt, std::nullopt, false);
    EXPECT_EQ(copy.plain, "Allow Corvane to fix the ");
    EXPECT_EQ(copy.italic, "text you write");
    EXPECT_EQ(copy.button, "Turn on accessibility");
    EXPECT_EQ(PermissionGaps::line(PermissionGap::accessibility),
              "Not on yet: accessibility is still off on this desktop.");
    EXPECT_EQ(PermissionGaps::line(PermissionGap::keyAccess),
              "Almost: accessibility is on, but Corvane can't watch your keys yet. Restart Corvane.");
    // Called without a place, the stale grant falls back to fixed texts. The check for the switch
    // must keep a title of its own, or the two kinds could not be told apart.
    EXPECT_EQ(SetupCopy::fixTitle(FixKind::staleGrant), SetupCopy::staleFixTitle());
    EXPECT_EQ(SetupCopy::fixLine(FixKind::staleGrant), SetupCopy::staleFixLine());
    EXPECT_NE(SetupCopy::fixTitle(FixKind::checkSwitch), SetupCopy::staleFixTitle());
    // Compares the whole struct at once. Its fields are, in order, the plain part, the italic
    // part, the line and the button.
    EXPECT_EQ(SetupCopy::forStep(SetupStep::move, std::nullopt, std::nullopt, false),
              (SetupScreenCopy{"First, move Corvane to ", "Applications",
                               "Corvane starts when you log in only from an applications folder. One click copies "
                               "Corvane there and reopens it.",
                               "Move to Applications and reopen"}));
}

// The help card sends people where accessibility can be switched on on their desktop: the setup's own button
// everywhere, and the desktop's switch only where there is one.
TEST(SetupCopy, TheHelpCardNamesWhatWorksOnThisDesktop)
{
    // All five fields have the same type, so the compiler accepts texts in the wrong order; keep
    // each row in the order declared here.
    struct Case {
        const char* desktop;
        const char* checkTitle;
        const char* checkLine;
        const char* staleTitle;
        const char* staleLine;
    };
    // The first row has no switch to name, so its texts rely on the setup button and a restart
    // alone. The other two share their wording and differ only in the path to the switch, such as
    // "Settings › Accessibility" against "Control Center › Assistive Technologies".
    const Case cases[] = {
        {"GNOME", "Make sure accessibility is on: press Turn on accessibility again",
         "Still waiting after that? Restart Corvane.", "Still not on? Turn accessibility on again",
         "Press Turn on accessibility, then restart Corvane."},
        {"XFCE",
         "Make sure accessibility is on: press Turn on accessibility, or turn on Enable assistive technologies in "
         "Settings › Accessibility",
         "If it's already on, switch it off and on again, then come back to Corvane. Still waiting after that? "
         "Restart Corvane.",
         "Still not on? Switch accessibility off and on again",
         "In Settings › Accessibility, switch Enable assistive technologies off, then on again, and restart "
         "Corvane."},
        {"MATE",
         "Make sure accessibility is on: press Turn on accessibility, or turn on Enable assistive technologies in "
         "Control Center › Assistive Technologies",
         "If it's already on, switch it off and on again, then come back to Corvane. Still waiting after that? "
         "Restart Corvane.",
         "Still not on? Switch accessibility off and on again",
         "In Control Center › Assistive Technologies, switch Enable assistive technologies off, then on again, "
         "and restart Corvane."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        // The desktop names are plain ASCII, so Latin-1 is enough for them. The expected texts
        // contain "›" and have to be read as UTF-8.
        const auto place = DesktopAccessibility::place(QString::fromLatin1(c.desktop));
        EXPECT_EQ(SetupCopy::fixTitle(FixKind::checkSwitch, place), QString::fromUtf8(c.checkTitle));
        EXPECT_EQ(SetupCopy::fixLine(FixKind::checkSwitch, place), QString::fromUtf8(c.checkLine));
        EXPECT_EQ(SetupCopy::fixTitle(FixKind::staleGrant, place), QString::fromUtf8(c.staleTitle));
        EXPECT_EQ(SetupCopy::fixLine(FixKind::staleGrant, place), QString::fromUtf8(c.staleLine));
    }
    // The button named is the permission step's own.
    EXPECT_EQ(SetupCopy::forStep(SetupStep::permission, std::nullopt, std::nullopt, false).button,
              SetupCopy::accessibilityButton());
}

TEST(SetupCopy, CelebrationKeepsThePhraseOnOneLine)
{
    // Only the spaces within the phrase become non-breaking, two of them in "double-tap right
    // Ctrl". The rest of the sentence keeps ordinary spaces, so it can still wrap there without
    // splitting the phrase.
    const QString line = SetupCopy::celebrateLine(QStringLiteral("double-tap right Ctrl"));
    EXPECT_EQ(line, QStringLiteral("Select text anywhere, or put your cursor in the box you are typing in, and ")
                        + QStringLiteral("double-tap right Ctrl").replace(u' ', nbsp) + u'.');
    // The same sentence with "That's it." in front, but with ordinary spaces throughout.
    const QString said = SetupCopy::celebrate(QStringLiteral("double-tap right Ctrl"));
    EXPECT_FALSE(said.contains(nbsp));
    EXPECT_EQ(said, "That's it. Select text anywhere, or put your cursor in the box you are typing in, and double-tap "
                    "right Ctrl.");
    // The fallback phrase "press your shortcut" is held together in the same way as a real one.
    EXPECT_TRUE(SetupCopy::celebrateLine(std::nullopt).endsWith(QStringLiteral("and press") + nbsp + "your" + nbsp
                                                                + "shortcut."));
    EXPECT_EQ(SetupCopy::gotIt(tapRightAlt), "Got it: tap right Alt to fix");
}

TEST(SetupCopy, KeyNamesFollowTheKeyboard)
{
    using K = KeyboardKind;
    using F = KeyboardFamily;
    EXPECT_EQ(SetupCopy::reset(K::apple), "Reset to right Option (\u2325)");
    EXPECT_EQ(SetupCopy::reset(K::other), "Reset to right Alt");

    // One spec stands for one key, whatever is printed on it: it reads "right Option" on an Apple
    // keyboard and "right Alt" on another.
    const TriggerSpec rightAlt = TriggerSpec::rightOption();
    // The spec counts only in rows with TapTrigger::key; elsewhere rightAlt just fills the field,
    // and "Option, twice" comes from the trigger. The headline leaves the mode out for a key, so
    // code 62 with a double tap is simply "right Ctrl". Code 113 reads "Pause" or "F15" depending
    // on the keyboard. The section trigger reads "§" in the ISO row and "`" in the ANSI and JIS
    // rows. Switched off, there is no headline key at all.
    const struct {
        TapTrigger tap;
        TriggerSpec spec;
        K keyboard;
        F layout;
        std::optional<QString> words;
    } headlines[] = {
        {TapTrigger::option, rightAlt, K::apple, F::ansi, QStringLiteral("Option, twice")},
        {TapTrigger::option, rightAlt, K::other, F::ansi, QStringLiteral("Alt, twice")},
        {TapTrigger::command, rightAlt, K::other, F::iso, QStringLiteral("Super, twice")},
        {TapTrigger::command, rightAlt, K::apple, F::iso, QStringLiteral("Command, twice")},
        {TapTrigger::off, rightAlt, K::apple, F::iso, std::nullopt},
        {TapTrigger::section, rightAlt, K::other, F::iso, QStringLiteral("\u00A7")},
        {TapTrigger::section, rightAlt, K::other, F::ansi, QStringLiteral("`")},
        {TapTrigger::section, rightAlt, K::apple, F::jis, QStringLiteral("`")},
        {TapTrigger::key, rightAlt, K::apple, F::ansi, QStringLiteral("right Option")},
        {TapTrigger::key, rightAlt, K::other, F::ansi, QStringLiteral("right Alt")},
        {TapTrigger::key, {54, TriggerMode::tap}, K::apple, F::ansi, QStringLiteral("right Command")},
        {TapTrigger::key, {54, TriggerMode::tap}, K::other, F::ansi, QStringLiteral("right Windows key")},
        {TapTrigger::key, {62, TriggerMode::doubleTap}, K::other, F::ansi, QStringLiteral("right Ctrl")},
        {TapTrigger::key, {56, TriggerMode::tap}, K::apple, F::ansi, QStringLiteral("left Shift")},
        {TapTrigger::key, {113, TriggerMode::press}, K::other, F::ansi, QStringLiteral("Pause")},
        {TapTrigger::key, {113, TriggerMode::press}, K::apple, F::ansi, QStringLiteral("F15")},
    };
    for (const auto& h : headlines) {
        // The trace gives trigger and code but not the keyboard or layout, so rows that differ
        // only in those share a trace.
        SCOPED_TRACE(h.tap.rawValue().toStdString() + " " + std::to_string(h.spec.code));
        EXPECT_EQ(SetupCopy::headlineKey(h.tap, h.spec, h.keyboard, h.layout), h.words);
    }

    // While recording: the candidate, else the current key, else the stored choice.
    const TriggerSpec f18{79, TriggerMode::press};
    // Both a candidate and a current key are given here, and the candidate wins.
    EXPECT_EQ(SetupCopy::shownTrigger(f18, rightAlt, TapTrigger::key, F::ansi, K::other), "press F18");
    // The same key, named as each keyboard prints it.
    const TriggerSpec printScreen{105, TriggerMode::press};
    EXPECT_EQ(SetupCopy::shownTrigger(printScreen, std::nullopt, TapTrigger::key, F::ansi, K::other),
              "press PrintScr");
    EXPECT_EQ(SetupCopy::shownTrigger(printScreen, std::nullopt, TapTrigger::key, F::ansi, K::apple), "press F13");
    // With no candidate, the current key is named. Unlike the headline, this phrase includes the
    // verb and, on an Apple keyboard, the key's symbol.
    EXPECT_EQ(SetupCopy::shownTrigger(std::nullopt, rightAlt, TapTrigger::key, F::ansi, K::other), tapRightAlt);
    EXPECT_EQ(SetupCopy::shownTrigger(std::nullopt, rightAlt, TapTrigger::key, F::ansi, K::apple),
              "tap right Option (\u2325)");
    // With neither key given, the words come from the stored trigger. Option and Alt are told
    // apart by keyboard kind, the section key by layout, and a trigger that is off gives the
    // general phrase.
    EXPECT_EQ(SetupCopy::shownTrigger(std::nullopt, std::nullopt, TapTrigger::option, F::iso, K::apple),
              "tap Option twice");
    EXPECT_EQ(SetupCopy::shownTrigger(std::nullopt, std::nullopt, TapTrigger::option, F::iso, K::other),
              "tap Alt twice");
    EXPECT_EQ(SetupCopy::shownTrigger(std::nullopt, std::nullopt, TapTrigger::section, F::iso, K::other),
              "press \u00A7");
    EXPECT_EQ(SetupCopy::shownTrigger(std::nullopt, std::nullopt, TapTrigger::off, F::iso, K::other),
              "press your shortcut");
}

// These overloads take the trigger instead of a finished phrase. They are given no keyboard kind
// and use the names Option and Command.
TEST(SetupCopy, TriggerChoiceVariants)
{
    using F = KeyboardFamily;
    EXPECT_EQ(SetupCopy::forStep(SetupStep::shortcut, TapTrigger::section, F::iso).line,
              "Try it now: press \u00A7. Prefer another key? Press it now.");
    EXPECT_EQ(SetupCopy::forStep(SetupStep::shortcut, TapTrigger::section, F::ansi).line,
              "Try it now: press `. Prefer another key? Press it now.");
    // The italic part stays general here even though a trigger has been chosen.
    EXPECT_EQ(SetupCopy::forStep(SetupStep::shortcut, TapTrigger::option, F::ansi).italic, "your shortcut");
    EXPECT_EQ(SetupCopy::forStep(SetupStep::tryIt, TapTrigger::command, F::ansi).line,
              "The sentence is selected. Tap Command twice.");
    EXPECT_EQ(SetupCopy::forStep(SetupStep::tryIt, TapTrigger::off, F::ansi).line,
              "The sentence is selected. Press your shortcut.");
    // A trigger of kind key has no wording of its own, so the caller passes the phrase in: "tap
    // F13" becomes "Tap F13."
    EXPECT_EQ(SetupCopy::forStep(SetupStep::tryIt, TapTrigger::key, QStringLiteral("tap F13")).line,
              "The sentence is selected. Tap F13.");
    // The trigger overload must give the same result as passing the matching phrase by hand.
    EXPECT_EQ(SetupCopy::celebrate(TapTrigger::section, F::iso), SetupCopy::celebrate(QStringLiteral("press \u00A7")));
    // The phrase "x" must be ignored, since it applies only to TapTrigger::key; the option trigger
    // brings its own "tap Option twice".
    EXPECT_EQ(SetupCopy::celebrateLine(TapTrigger::option, QStringLiteral("x")),
              SetupCopy::celebrateLine(QStringLiteral("tap Option twice")));
}

TEST(SetupCopy, ConstantsAndCorrectTexts)
{
    EXPECT_EQ(SetupCopy::demoEyebrow(), "This is all it does");
    EXPECT_EQ(SetupCopy::demoFixed(), "Fixed");
    EXPECT_EQ(SetupCopy::restartButton(), "Restart Corvane");
    EXPECT_EQ(SetupCopy::restartFailed(), "Couldn't restart. Quit and open Corvane again");
    EXPECT_EQ(SetupCopy::f18Line(), "Your keyboard sends \u00A7 as F18; Corvane handles that.");
    EXPECT_EQ(SetupCopy::changeShortcut(), "Change shortcut");
    EXPECT_EQ(SetupCopy::skipTry(), "Skip this step");
    EXPECT_EQ(SetupCopy::help(), "Help");
    EXPECT_EQ(SetupCopy::tapAgain(), "Tap it again to confirm");
    EXPECT_EQ(SetupCopy::pressAgain(), "Press it again to confirm");
    EXPECT_EQ(SetupCopy::ejectYourself(), "You can eject the Corvane disk now.");
    EXPECT_EQ(SetupCopy::slackMessage(TrySample::en), "Did you send the report?");
    EXPECT_EQ(SetupCopy::slackMessage(TrySample::nl), "Heb je de offerte al gestuurd?");
    // List equality covers order and length, so adding, dropping or moving a correct text fails
    // here until the expected list is updated.
    EXPECT_EQ(SetupCopy::correctTexts(),
              (QStringList{FixDemo::after(), "Did you send the report?", "Heb je de offerte al gestuurd?",
                           "They're going to send the report tomorrow, but they don't know which version is final.",
                           "Ik heb gisteren de offerte gestuurd, maar ik weet niet of hij hem al heeft ontvangen."}));
}

TEST(TrySample, SentencesAndTheirTypos)
{
    // The size is part of the array's type, so a new sample means changing this line as well as
    // the list.
    EXPECT_EQ(TrySample::allCases(), (std::array<TrySample, 2>{TrySample::en, TrySample::nl}));
    for (const TrySample sample : TrySample::allCases()) {
        SCOPED_TRACE(sample.rawValue().toStdString());
        // The raw value has to survive a round trip, or a sample could not be found again from its
        // raw form.
        EXPECT_EQ(TrySample::fromRaw(sample.rawValue()), sample);
        // Every typo is in the sentence and gone from its fixed form.
        for (const QString& typo : sample.typos()) {
            EXPECT_TRUE(sample.text().contains(typo)) << typo.toStdString();
            // Word boundaries are needed because a typo can be part of a correct word: "no" is
            // inside "know". The typo goes into the pattern unescaped, so it must not contain
            // characters that are special in a regular expression.
            const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(typo));
            EXPECT_FALSE(sample.fixed().contains(word)) << typo.toStdString();
        }
    }
    EXPECT_EQ(TrySample(TrySample::en).typos(), (QStringList{"Thier", "too", "tomorow", "dont", "no", "wich"}));
    EXPECT_EQ(TrySample(TrySample::en).chip(), "English");
    EXPECT_EQ(TrySample(TrySample::nl).chip(), "Nederlands");
    // An unknown raw value gives no sample rather than a default one.
    EXPECT_EQ(TrySample::fromRaw(QStringLiteral("de")), std::nullopt);
}

// Dutch anywhere in the list adds the Dutch sample after the English one, whatever the letter
// case, region or encoding suffix: "NL" and "nl_BE.UTF-8" both count. Other languages, or an empty
// list, leave English alone.
TEST(TrySample, OfferedForThePreferredLanguages)
{
    const QList<TrySample> both{TrySample::en, TrySample::nl};
    const QList<TrySample> english{TrySample::en};
    const struct {
        QStringList languages;
        QList<TrySample> offered;
    } cases[] = {
        {{"nl-NL"}, both}, {{"NL"}, both},    {{"en-GB", "nl"}, both}, {{"nl_BE.UTF-8"}, both},
        {{"de-DE"}, english}, {{}, english}, {{"en", "fr"}, english},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrySample::offered(c.languages), c.offered) << c.languages.join(u',').toStdString();
}

TEST(SetupCopy, ProgramsToRestartAreNamedAndCounted)
{
    // Each row uses the first names of this list, so the order here decides which programs appear
    // in the expected lines.
    const QStringList five{"Chromium", "Code", "Slack", "Signal", "Zulip"};
    // The flag picks between "Open now" and "Restart", and the count picks "it" or "them". Up to
    // four programs are all named. With five, three are named and the remainder is counted: 5 - 3
    // gives "2 more".
    const struct {
        qsizetype count;
        bool on;
        QString line;
    } cases[] = {
        {1, false, "Open now: Chromium."},
        {2, false, "Open now: Chromium and Code."},
        {1, true, "Restart Chromium so Corvane can read it."},
        {3, true, "Restart Chromium, Code and Slack so Corvane can read them."},
        // A fourth is named rather than counted as "1 more".
        {4, true, "Restart Chromium, Code, Slack and Signal so Corvane can read them."},
        {5, false, "Open now: Chromium, Code, Slack and 2 more."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetupCopy::restartAppsLine(five.mid(0, c.count), c.on), c.line) << c.count << c.on;
    // A name is set as it is, also one that looks like a placeholder.
    EXPECT_EQ(SetupCopy::restartAppsLine({"%1 %2"}, true), "Restart %1 %2 so Corvane can read it.");
    // The reason is put in unchanged as well: its "%2" must come out as typed and not be taken for
    // a placeholder.
    EXPECT_EQ(SetupCopy::moveProblem("%2 full"), "Couldn't move it (%2 full). Move the Corvane folder into "
                                                 "Applications in your home folder with your file manager, then open "
                                                 "it from there.");
}
