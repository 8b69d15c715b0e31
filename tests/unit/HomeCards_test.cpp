// The texts of the Home cards: the most common fixes, the try-it line.
#include "home/CorrectionsCard.h"
#include "home/TryItCard.h"
#include "support/QtPrinters.h"
#include "triggers/KeyNames.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(CorrectionsCard, ClearIsOfferedWhileThereIsSomethingToForget)
{
    // Either flag alone is enough to offer Clear; only when both are false is it withheld.
    EXPECT_FALSE(CorrectionsCard::offersClear(false, false));
    EXPECT_TRUE(CorrectionsCard::offersClear(true, false));
    EXPECT_TRUE(CorrectionsCard::offersClear(false, true));
    // The flag chooses between two texts for a list without rows: false means nothing was counted
    // yet, true means the saved record could not be read.
    EXPECT_EQ(CorrectionsCard::emptyText(false),
              QStringLiteral("Nothing yet. The words you fix most will collect here, counted on this computer."));
    EXPECT_EQ(CorrectionsCard::emptyText(true), QStringLiteral("Couldn't read your saved fixes. They are kept as they "
                                                               "are; new fixes start a fresh list."));
    // The row label puts the original, the replacement and the count into words, while countText
    // gives the short form, a multiplication sign followed by the number.
    const CorrectionCount row{QStringLiteral("teh"), QStringLiteral("the"), 3};
    EXPECT_EQ(CorrectionsCard::rowLabel(row), QStringLiteral("teh to the, 3 times"));
    EXPECT_EQ(CorrectionsCard::countText(12), QStringLiteral("\u00D712"));
}

TEST(TryItCard, LineNamesTheChosenTrigger)
{
    const QString prefix = TryItCard::linePrefix();
    // The length includes the space after "then", which is why the endings in the table start
    // without one.
    EXPECT_EQ(prefix.size(), 78);
    const TriggerSpec rightOption = TriggerSpec::rightOption();
    // This spec differs from rightOption in its mode as well as its key, and the mode shows in the
    // wording: "double-tap" here, plain "tap" for right Option.
    const TriggerSpec f8{100, TriggerMode::doubleTap};
    const std::optional<QString> none;
    const std::optional<QString> recorded = QStringLiteral("Ctrl+Alt+G");
    // Each row holds the five arguments of one call and the ending expected from them. A bare
    // KeyboardFamily converts to a KeyboardLayout without a character of its own; the rows that
    // pass a character check that it replaces the family's default, so ISO alone gives the section
    // sign but ISO with a grave accent gives the grave accent.
    const struct {
        const char* name;
        TapTrigger tap;
        KeyboardLayout layout;
        std::optional<QString> shortcut;
        TriggerSpec key;
        KeyboardKind keyboard;
        QString ending;
    } rows[] = {
        {"option", TapTrigger::option, KeyboardFamily::jis, recorded, rightOption, KeyboardKind::apple,
         "tap Option twice."},
        {"option on a PC keyboard", TapTrigger::option, KeyboardFamily::jis, recorded, rightOption,
         KeyboardKind::other, "tap Alt twice."},
        {"command", TapTrigger::command, KeyboardFamily::ansi, none, rightOption, KeyboardKind::apple,
         "tap Command twice."},
        {"command on a PC keyboard", TapTrigger::command, KeyboardFamily::ansi, none, rightOption,
         KeyboardKind::other, "tap Super twice."},
        {"section on ISO", TapTrigger::section, KeyboardFamily::iso, none, rightOption, KeyboardKind::other,
         "press \u00A7."},
        {"section on ANSI", TapTrigger::section, KeyboardFamily::ansi, none, rightOption, KeyboardKind::other,
         "press `."},
        {"section on JIS", TapTrigger::section, KeyboardFamily::jis, none, rightOption, KeyboardKind::other,
         "press `."},
        // pc105 with a US layout: an ISO board whose key left of 1 types the grave accent.
        {"section on ISO, US layout", TapTrigger::section, KeyboardLayout(KeyboardFamily::iso, QStringLiteral("`")),
         none, rightOption, KeyboardKind::other, "press `."},
        {"key, the section key on a German layout", TapTrigger::key,
         KeyboardLayout(KeyboardFamily::iso, QStringLiteral("^")), none, TriggerSpec::section(), KeyboardKind::other,
         "press ^."},
        {"key, Apple keyboard", TapTrigger::key, KeyboardFamily::iso, recorded, rightOption, KeyboardKind::apple,
         "tap right Option (\u2325)."},
        {"key, the layout plays no part", TapTrigger::key, KeyboardFamily::jis, none, rightOption,
         KeyboardKind::apple, "tap right Option (\u2325)."},
        {"key, another stored key", TapTrigger::key, KeyboardFamily::ansi, none, f8, KeyboardKind::other,
         "double-tap " + f8.keyName(KeyboardKind::other) + "."},
        {"off with a shortcut", TapTrigger::off, KeyboardFamily::ansi, recorded, rightOption, KeyboardKind::other,
         "press Ctrl+Alt+G."},
        {"off without one", TapTrigger::off, KeyboardFamily::ansi, none, rightOption, KeyboardKind::other,
         "set a shortcut in Settings."},
    };
    // The trigger decides which arguments count. The option rows pass a recorded shortcut and a
    // stored key, yet only the keyboard kind changes their text, from Option to Alt. The shortcut
    // matters once the trigger is off: with one the line names it, without one it points to
    // Settings.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TryItCard::line(row.tap, row.layout, row.shortcut, row.key, row.keyboard), prefix + row.ending);
    }
    // The loop takes its prefix from linePrefix itself and would accept any wording of that
    // length, so one whole sentence is spelled out here.
    EXPECT_EQ(TryItCard::line(TapTrigger::off, KeyboardFamily::ansi, none, rightOption, KeyboardKind::other),
              QStringLiteral("Select text in any app, or put your cursor in the box you are typing in, then set a "
                             "shortcut in Settings."));
}

TEST(TryItCard, SentenceAndTyposAreTheEnglishSample)
{
    EXPECT_EQ(TryItCard::sentence(),
              QStringLiteral("Thier going too send the report tomorow, but they dont no wich version is final."));
    // The typos are listed in reading order and spelled as in the sentence, capital included.
    // "too" and "no" are real words that are wrong only in their context, so a change to the
    // sentence needs a matching change to this list.
    EXPECT_EQ(TryItCard::typos(), (QStringList{"Thier", "too", "tomorow", "dont", "no", "wich"}));
}
