/*
 * Tests the rules that decide whether a text box may be taken as a whole: which labels mark it as
 * secret, which refusal is reported first, and when its attributed text counts as plain. Labels
 * are examined in two forms, as separate words for short secrets and as one joined lower-case
 * string for longer ones. check() gives no value for an acceptable box and otherwise a single
 * refusal, so several cases combine two conditions to fix the order. Formatting is judged first on
 * one run's attributes and then across all runs of a string.
 */
#include "capture/CaretPolicy.h"

#include "fakes/FakeCaretField.h"
#include "support/CapturePrinters.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mendra;
using Refusal = CaretPolicy::Refusal;

namespace {

// The size is a parameter because two runs with the same font name but different sizes must not
// count as alike.
QVariantMap font(const QString& name, double size = 13)
{
    return {{QStringLiteral("AXFont"),
             QVariantMap{{QStringLiteral("AXFontName"), name}, {QStringLiteral("AXFontSize"), size}}}};
}

// Works on its own copy, so the shared base attributes stay unchanged between cases.
QVariantMap with(QVariantMap base, const QString& key, const QVariant& value)
{
    base.insert(key, value);
    return base;
}

} // namespace

TEST(SameText, ComparesCodeUnitsWithoutNormalising)
{
    EXPECT_TRUE(sameText(u"caf\u00e9", u"caf\u00e9"));
    EXPECT_FALSE(sameText(u"caf\u00e9", u"cafe\u0301")); // canonically equal, different units
    EXPECT_FALSE(sameText(u"Cafe", u"cafe"));
    EXPECT_FALSE(sameText(u"cafe", u"cafe "));
    // A null QString and an empty literal count as the same text.
    EXPECT_TRUE(sameText(u"", QString()));
}

TEST(CaretPolicy, WordsSplitAtSeparatorsAndCamelHumps)
{
    const struct {
        const char16_t* label;
        // A run of capitals stays together until its last capital begins a lower-case word, so
        // PINCode gives pin and code, and HTMLParser gives html and parser. Digits do not end a
        // word, which keeps 2FA whole. Accented capitals start a new word too.
        QStringList words;
    } cases[] = {
        {u"PINCode", {"pin", "code"}},
        {u"otpToken", {"otp", "token"}},
        {u"2FA", {"2fa"}},
        {u"2FA code", {"2fa", "code"}},
        {u"Spin class", {"spin", "class"}},
        {u"user_pin-number", {"user", "pin", "number"}},
        {u"HTMLParser", {"html", "parser"}},
        {u"ABC", {"abc"}},
        {u"  ", {}},
        {u"Wachtwoord (herhaal)", {"wachtwoord", "herhaal"}},
        {u"Code\u00c9t\u00e9", {"code", "\u00e9t\u00e9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.label).toStdString());
        EXPECT_EQ(CaretPolicy::words(QString::fromUtf16(c.label)), c.words);
    }
}

TEST(CaretPolicy, NormalisedKeepsLowerCaseLettersAndNumbers)
{
    EXPECT_EQ(CaretPolicy::normalised(QStringLiteral("Verification code")), "verificationcode");
    // Spaces and punctuation go but digits stay, so "API-Key #2!" becomes apikey2.
    EXPECT_EQ(CaretPolicy::normalised(QStringLiteral("API-Key #2!")), "apikey2");
    // A label of nothing but separators becomes empty, and an empty label must not count as
    // secret.
    EXPECT_EQ(CaretPolicy::normalised(QStringLiteral(" .,- ")), "");
    // Lower-casing leaves the sharp s as one letter and does not expand it to ss.
    EXPECT_EQ(CaretPolicy::normalised(QString::fromUtf16(u"Stra\u00dfe \u00c9t\u00e9")), QString::fromUtf16(u"stra\u00dfe\u00e9t\u00e9"));
}

TEST(CaretPolicy, SecretLabels)
{
    const struct {
        const char* label;
        // Whole-word matching is what spares ordinary labels: "Spin class" and "Shipping option"
        // contain pin, and "Class name" joins to classname, which contains ssn. Joined forms such
        // as pincode are long enough to match anywhere, so "Your pincodes", normalised to
        // yourpincodes, is secret. CVC2 is compared as the single word cvc2 and does not match.
        bool secret;
    } cases[] = {
        // Joined short secrets match anywhere once normalised.
        {"PIN code", true},
        {"pin-code", true},
        {"Your pincodes", true},
        {"OTP token", true},
        {"BSN nummer", true},
        {"IBAN number", true},
        // Short secrets match only as whole words.
        {"Spin class", false},
        {"Shipping option", false},
        {"Enter PIN", true},
        {"userPin", true},
        {"2FA", true},
        {"Your 2FA code", true},
        {"cvv", true},
        {"CVC2", false},
        {"SSN", true},
        {"Class name", false}, // "ssn" only inside a word
        // Longer secrets match as substrings of the normalised label.
        {"API key", true},
        {"apiKey", true},
        {"Tokens left", true},
        {"Password", true},
        {"New password (again)", true},
        {"passwd", true},
        {"Passcode", true},
        {"Verification code", true},
        {"Security-code", true},
        {"Card number", true},
        {"IBAN", true},
        {"Secret", true},
        {"Pass phrase", true},
        {"Recovery phrase", true},
        {"Seed phrase", true},
        {"Private key", true},
        {"Access code", true},
        // Dutch.
        {"Wachtwoord", true},
        {"Wachtzin", true},
        {"Toegangscode", true},
        // Ordinary boxes.
        {"Message", false},
        {"Subject", false},
        {"Comment", false},
        {"", false},
        {"  --  ", false},
        {"Card", false},
        {"Pass", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(CaretPolicy::isSecretLabel(QString::fromUtf8(c.label)), c.secret);
    }
}

TEST(CaretPolicy, WordListsAsDefined)
{
    // Fixes the size and both ends of the list, so adding or removing a word fails here until the
    // count is updated too.
    EXPECT_EQ(CaretPolicy::secretWords().size(), 27);
    EXPECT_EQ(CaretPolicy::secretWords().first(), "password");
    EXPECT_EQ(CaretPolicy::secretWords().last(), "toegangscode");
    EXPECT_EQ(CaretPolicy::joinedShortSecrets().size(), 10);
    // The limit counts UTF-16 units, not visible characters, so an emoji made of a surrogate pair
    // uses two.
    EXPECT_EQ(CaretPolicy::limit, 4000);
    EXPECT_EQ(CaretPolicy::textRoles(), (QSet<QString>{"AXTextField", "AXTextArea"}));
}

TEST(CaretPolicy, SensitivityFromSecureInputAndLabels)
{
    fakes::FakeCaretField field(QStringLiteral("hello"));
    // The answer has three states: true, false, and no value when the labels cannot be read.
    // check() reports that last state as cannotCheck, so an unreadable label is not taken for a
    // harmless one.
    EXPECT_EQ(CaretPolicy::sensitivity(field), false); // no labels at all
    // An empty label among the others is harmless and does not hide the ones beside it.
    field.labelList = QStringList{QStringLiteral("Message"), QString()};
    EXPECT_EQ(CaretPolicy::sensitivity(field), false);
    // One secret label is enough, whatever the others say; card-number matches once its hyphen is
    // dropped.
    field.labelList = QStringList{QStringLiteral("Message"), QStringLiteral("card-number")};
    EXPECT_EQ(CaretPolicy::sensitivity(field), true);
    field.labelList = std::nullopt;
    EXPECT_EQ(CaretPolicy::sensitivity(field), std::nullopt);
    // Secure entry decides before the labels are read.
    field.secureInput = true;
    EXPECT_EQ(CaretPolicy::sensitivity(field), true);
}

TEST(CaretPolicy, RefusalsInOrder)
{
    using Field = fakes::FakeCaretField;
    const struct {
        const char* name;
        std::function<void(Field&)> setUp;
        // The combined cases fix the order: role before labels, secure subrole before labels,
        // labels before the selection, selection before settable, and settable before the count.
        // An attribute that could not be read gives cannotCheck, whereas an absent role simply
        // means the box is not text.
        std::optional<Refusal> refusal;
    } cases[] = {
        {"plain text area", [](Field&) {}, std::nullopt},
        {"text field", [](Field& f) { f.roleRead = AttributeRead::value("AXTextField"); }, std::nullopt},
        {"no role", [](Field& f) { f.roleRead = AttributeRead::absent(); }, Refusal::notText},
        {"role unreadable", [](Field& f) { f.roleRead = AttributeRead::failed(); }, Refusal::cannotCheck},
        {"a button", [](Field& f) { f.roleRead = AttributeRead::value("AXButton"); }, Refusal::notText},
        {"not text beats secret label",
         [](Field& f) {
             f.roleRead = AttributeRead::value("AXStaticText");
             // The label alone would give sensitive, but the role has already ruled the box out.
             f.labelList = QStringList{"Password"};
         },
         Refusal::notText},
        {"subrole unreadable", [](Field& f) { f.subroleRead = AttributeRead::failed(); }, Refusal::cannotCheck},
        {"secure field", [](Field& f) { f.subroleRead = AttributeRead::value("AXSecureTextField"); }, Refusal::secure},
        {"search field", [](Field& f) { f.subroleRead = AttributeRead::value("AXSearchField"); }, Refusal::search},
        {"other subrole", [](Field& f) { f.subroleRead = AttributeRead::value("AXContentList"); }, std::nullopt},
        {"secure beats unreadable labels",
         [](Field& f) {
             f.subroleRead = AttributeRead::value("AXSecureTextField");
             // Unreadable labels alone would give cannotCheck; the secure subrole settles the
             // matter before they are needed.
             f.labelList = std::nullopt;
         },
         Refusal::secure},
        {"labels unreadable", [](Field& f) { f.labelList = std::nullopt; }, Refusal::cannotCheck},
        {"secret label", [](Field& f) { f.labelList = QStringList{"PIN code"}; }, Refusal::sensitive},
        {"secure input", [](Field& f) { f.secureInput = true; }, Refusal::sensitive},
        {"secret beats a selection",
         [](Field& f) {
             f.labelList = QStringList{"Password"};
             // The selection alone would give selectionChanged, so this shows that the label is
             // judged first.
             f.selection = {0, 2};
         },
         Refusal::sensitive},
        {"selection unreadable", [](Field& f) { f.readable = false; }, Refusal::cannotCheck},
        {"a selection", [](Field& f) { f.selection = {1, 2}; }, Refusal::selectionChanged},
        {"selection beats not settable",
         [](Field& f) {
             f.selection = {1, 2};
             // Alone, this would give valueNotSettable; the selection of two units is reported
             // ahead of it.
             f.valueSettableAnswer = false;
         },
         Refusal::selectionChanged},
        {"settable unknown", [](Field& f) { f.valueSettableAnswer = std::nullopt; }, Refusal::cannotCheck},
        {"not settable", [](Field& f) { f.valueSettableAnswer = false; }, Refusal::valueNotSettable},
        {"not settable beats too large",
         [](Field& f) {
             f.valueSettableAnswer = false;
             // 5000 is over the limit of 4000, yet the box that cannot be set is reported first.
             f.countOverride = 5000;
         },
         Refusal::valueNotSettable},
        {"count unreadable", [](Field& f) { f.countReadable = false; }, Refusal::cannotCheck},
        {"count 4000", [](Field& f) { f.countOverride = 4000; }, std::nullopt},
        {"count 4001", [](Field& f) { f.countOverride = 4001; }, Refusal::tooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text has just 10 units, so the 4000 and 4001 cases show that the limit is applied to
        // the count the box reports. The caret at 3 has no length and passes the selection check.
        Field field(QStringLiteral("Hello wrld"), {3, 0});
        c.setUp(field);
        EXPECT_EQ(CaretPolicy::check(field), c.refusal);
    }
}

TEST(CaretPolicy, FormattedRuns)
{
    const QString underline = QStringLiteral("AXUnderline");
    const struct {
        const char* name;
        QVariantMap attributes;
        // Underline, strikethrough and superscript count when their value is not zero: 0, 0.0 and
        // false mean unset, -1 is set, and the string "0" counts as formatting because it is not a
        // number. Background, shadow and line colours count by their presence, even with an empty
        // value or 0. A font counts through style words in its name, so one without a readable
        // name passes.
        bool formatted;
    } cases[] = {
        {"nothing", {}, false},
        {"regular font", font("Helvetica"), false},
        {"bold font", font("Helvetica-Bold"), true},
        {"italic font", font("Times Italic"), true},
        {"semibold", font("Inter SemiBold"), true},
        {"black", font("Arial Black"), true},
        {"font without a name", {{"AXFont", QVariantMap{{"AXFontSize", 12}}}}, false},
        {"font name not a string", {{"AXFont", QVariantMap{{"AXFontName", 3}}}}, false},
        {"font not a map", {{"AXFont", QStringLiteral("Helvetica-Bold")}}, false},
        {"underline 0", {{underline, 0}}, false},
        {"underline 0.0", {{underline, 0.0}}, false},
        {"underline false", {{underline, false}}, false},
        {"underline 1", {{underline, 1}}, true},
        {"underline not a number", {{underline, QStringLiteral("0")}}, true},
        {"strikethrough", {{"AXStrikethrough", 1}}, true},
        {"superscript -1", {{"AXSuperscript", -1}}, true},
        {"superscript 0", {{"AXSuperscript", 0}}, false},
        {"background", {{"AXBackgroundColor", QStringLiteral("#ffff00")}}, true},
        {"shadow", {{"AXShadow", QVariant()}}, true},
        {"underline colour", {{"AXUnderlineColor", 0}}, true},
        {"strikethrough colour", {{"AXStrikethroughColor", 0}}, true},
        {"foreground colour", {{"AXForegroundColor", QStringLiteral("#000000")}}, false},
        {"misspelled", {{"AXMisspelled", true}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CaretPolicy::isFormattedRun(c.attributes), c.formatted);
    }
}

TEST(CaretPolicy, PlainWhenEveryRunIsAlikeOnceSpellMarksAreIgnored)
{
    const QString text = QStringLiteral("teh cat sat");
    const QVariantMap base = font("Helvetica");
    // Splits the 11 units into 0 to 3, 3 to 8 and 8 to 11, so the middle attributes cover "cat"
    // and the spaces around it.
    const auto runs = [&](QVariantMap a, QVariantMap b, QVariantMap c) {
        return AttributedString{text, {{{0, 3}, a}, {{3, 5}, b}, {{8, 3}, c}}};
    };
    const struct {
        const char* name;
        AttributedString string;
        // Plain text needs runs that are free of formatting and also equal to each other once
        // spelling, grammar and language marks are set aside. A foreground colour passes as a
        // single run but fails when the runs differ. An explicit underline of 0 is not formatting
        // by itself, yet it makes its run unlike its neighbours. A gap counts as a run without
        // attributes, so a font on the first 3 units alone is a difference.
        bool plain;
    } cases[] = {
        {"empty", {}, true},
        {"no runs", {text, {}}, true},
        {"one run", {text, {{{0, 11}, base}}}, true},
        {"spelling marks", runs(with(base, "AXMisspelled", true), base, with(base, "AXMarkedGrammarError", 1)), true},
        {"language marks", runs(with(base, "AXNaturalLanguage", "en"), base, base), true},
        {"bold word", runs(base, font("Helvetica-Bold"), base), false},
        {"underlined word", runs(base, with(base, "AXUnderline", 1), base), false},
        {"explicit no underline differs from none", runs(base, with(base, "AXUnderline", 0), base), false},
        {"link", runs(base, with(base, "AXLink", QStringLiteral("https://example.org")), base), false},
        {"attachment key", runs(base, with(base, "AXAttachment", 1), base), false},
        {"list", runs(base, with(base, "AXListItemLevel", 1), base), false},
        {"table", runs(base, with(base, "AXTableCell", 1), base), false},
        {"font size differs", runs(base, font("Helvetica", 18), base), false},
        {"colour differs", runs(base, with(base, "AXForegroundColor", "#ff0000"), base), false},
        {"a run and an uncovered gap", {text, {{{0, 3}, base}}}, false},
        {"attachment character", {QString::fromUtf16(u"a\ufffcb"), {}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CaretPolicy::isPlain(c.string), c.plain);
    }
}

TEST(AttributedString, RunsOverWholeTextFillGapsAndClip)
{
    const QVariantMap bold = font("Bold");
    // Ranges are start and length, so {3, 3} covers 3 to 6 and overlaps the run before it, which
    // ends at 4, while {7, 9} reaches to 16 in a text of 8 units.
    const AttributedString s{QStringLiteral("abcdefgh"), {{{2, 2}, bold}, {{3, 3}, bold}, {{7, 9}, bold}}};
    // The overlap goes to the earlier run, leaving {4, 2} for the next one, and the last run is
    // cut to {7, 1}. The gaps at 0 and 6 become runs with empty attributes. Adjacent runs with
    // equal attributes stay separate.
    const QList<AttributedString::Run> expected{
        {{0, 2}, {}}, {{2, 2}, bold}, {{4, 2}, bold}, {{6, 1}, {}}, {{7, 1}, bold}};
    EXPECT_EQ(s.runsOverWholeText(), expected);
    // Empty text gives no runs at all, not one run of length zero.
    EXPECT_TRUE(AttributedString{}.runsOverWholeText().isEmpty());
}
