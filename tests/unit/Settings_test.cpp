#include "fix/Settings.h"
#include "setup/AccessRequest.h"
#include "support/MemoryPreferenceStore.h"

#include <gtest/gtest.h>


#include <ostream>
#include <vector>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << qPrintable(s) << '"'; }
void PrintTo(const QUrl& url, std::ostream* os) { *os << qPrintable(url.toString()); }

namespace mendra {
void PrintTo(const TriggerSpec& spec, std::ostream* os)
{
    *os << "(" << spec.code << ", " << qPrintable(rawValue(spec.mode)) << ")";
}
void PrintTo(TapTrigger trigger, std::ostream* os) { *os << qPrintable(trigger.rawValue()); }
} // namespace mendra

using namespace mendra;
namespace S = MendraSettings;

namespace {

// A stored value for a table row: nothing stored when invalid.
void store(PreferenceStore& defaults, const QString& key, const QVariant& value)
{
    if (value.isValid()) {
        ASSERT_TRUE(defaults.setObject(key, value)) << qPrintable(key);
    }
}

const QVariant absent;

std::string describe(const QVariant& v)
{
    if (!v.isValid())
        return "(absent)";
    return std::string(qPrintable(v.toString())) + " (" + v.typeName() + ")";
}

// Each row: what is stored under `key` (nothing when invalid) and what `read` makes of it.
template <typename T, typename Read>
void expectReads(const QString& key, Read read, const std::vector<std::pair<QVariant, T>>& rows)
{
    for (const auto& [stored, expected] : rows) {
        SCOPED_TRACE(describe(stored));
        MemoryPreferenceStore defaults;
        store(defaults, key, stored);
        EXPECT_EQ(read(defaults), expected);
    }
}

class SettingsTest : public ::testing::Test {
protected:
    MemoryPreferenceStore defaults;
};

TEST(SettingsKeys, AreTheStoredNames)
{
    // Other processes and older versions read these exact names.
    const std::pair<QString, const char*> keys[] = {
        {S::apiBaseKey, "MendraAPIBase"},
        {S::languageKey, "MendraLanguage"},
        {S::onboardedKey, "MendraOnboarded"},
        {S::keepWordsKey, "MendraKeepWords"},
        {S::fixLevelKey, "MendraFixLevel"},
        {S::soundKey, "MendraSoundOnDone"},
        {S::showStatusKey, "MendraShowStatus"},
        {S::tapTriggerKey, "MendraTapTrigger"},
        {S::offerKeepMineKey, "MendraOfferKeepMine"},
        {S::f18AliasKey, "MendraF18Alias"},
        {S::pausedKey, "MendraPaused"},
        {S::triggerKeyCodeKey, "MendraTriggerKeyCode"},
        {S::triggerModeKey, "MendraTriggerMode"},
        {S::promptedPathKey, "MendraAccessPromptedPath"},
        {S::ejectHintKey, "MendraEjectDiskHint"},
        {S::ejectVolumeKey, "MendraEjectVolume"},
        {S::trustedBuildKey, "MendraTrustedBuild"},
        {S::firstPassKey, "MendraFirstPass"},
        {S::deeperHintShownKey, "MendraDeeperHintShown"},
        {S::soloTapMigratedKey, "MendraSoloTapMigrated"},
        {S::milestoneNotificationsKey, "MendraMilestoneNotifications"},
        {AccessRequest::promptUsedKey, "MendraAccessPromptUsed"},
    };
    for (const auto& [key, name] : keys)
        EXPECT_EQ(key, QLatin1String(name));
}

// ---- Readers: absent, wrong-typed and valid values ----

struct BoolRow {
    const char* reader;
    bool (*read)(const PreferenceStore&);
    QString key;
    QVariant stored;
    bool expected;
};

TEST(SettingsReaders, BooleansReadTheirDefaultsAndTheStoresBooleanReading)
{
    const BoolRow rows[] = {
        // Strictly typed: anything but a Boolean is the default.
        {"showStatus", S::showStatus, S::showStatusKey, absent, true},
        {"showStatus", S::showStatus, S::showStatusKey, false, false},
        {"showStatus", S::showStatus, S::showStatusKey, true, true},
        {"showStatus", S::showStatus, S::showStatusKey, QStringLiteral("no"), true},
        {"showStatus", S::showStatus, S::showStatusKey, qlonglong(0), true},
        // The store's Boolean reading once anything is stored.
        {"offerKeepMine", S::offerKeepMine, S::offerKeepMineKey, absent, true},
        {"offerKeepMine", S::offerKeepMine, S::offerKeepMineKey, false, false},
        {"offerKeepMine", S::offerKeepMine, S::offerKeepMineKey, QStringLiteral("no"), false},
        {"offerKeepMine", S::offerKeepMine, S::offerKeepMineKey, QStringLiteral("YES"), true},
        {"offerKeepMine", S::offerKeepMine, S::offerKeepMineKey, qlonglong(0), false},
        {"offerKeepMine", S::offerKeepMine, S::offerKeepMineKey, QVariantList{}, false},
        {"isPaused", S::isPaused, S::pausedKey, absent, false},
        {"isPaused", S::isPaused, S::pausedKey, true, true},
        {"isPaused", S::isPaused, S::pausedKey, QStringLiteral("no"), false},
        {"isPaused", S::isPaused, S::pausedKey, qlonglong(1), true},
        {"milestoneNotifications", S::milestoneNotifications, S::milestoneNotificationsKey, absent, false},
        {"milestoneNotifications", S::milestoneNotifications, S::milestoneNotificationsKey, true, true},
        {"milestoneNotifications", S::milestoneNotifications, S::milestoneNotificationsKey, 2.5, true},
    };
    for (const BoolRow& row : rows) {
        SCOPED_TRACE(std::string(row.reader) + " with " + describe(row.stored));
        MemoryPreferenceStore defaults;
        store(defaults, row.key, row.stored);
        EXPECT_EQ(row.read(defaults), row.expected);
    }
}

TEST(SettingsReaders, Language)
{
    expectReads<FixLanguage>(S::languageKey, S::language, {
        {absent, FixLanguage::auto_},
        {QStringLiteral("nl"), FixLanguage::nl},
        {QStringLiteral("pt"), FixLanguage::pt},
        {QStringLiteral("auto"), FixLanguage::auto_},
        {QStringLiteral("EN"), FixLanguage::auto_},
        {QStringLiteral("sv"), FixLanguage::auto_},
        {qlonglong(1), FixLanguage::auto_},
        {QVariantList{QStringLiteral("de")}, FixLanguage::auto_},
    });
}

TEST(SettingsReaders, FirstPass)
{
    expectReads<FirstPass>(S::firstPassKey, S::firstPass, {
        {absent, FirstPass::keepStyle},
        {qlonglong(1), FirstPass::keepStyle},
        {qlonglong(2), FirstPass::grammar},
        {qlonglong(3), FirstPass::clarity},
        {qlonglong(0), FirstPass::keepStyle},
        {qlonglong(7), FirstPass::keepStyle},
        {qlonglong(-2), FirstPass::keepStyle},
        {QStringLiteral("2"), FirstPass::keepStyle},
        {2.0, FirstPass::keepStyle},
        {true, FirstPass::keepStyle},
    });
}

TEST(SettingsReaders, TapTriggerAndActiveTapTrigger)
{
    const std::pair<QVariant, TapTrigger> rows[] = {
        {absent, TapTrigger::option},
        {QStringLiteral("section"), TapTrigger::section},
        {QStringLiteral("option"), TapTrigger::option},
        {QStringLiteral("command"), TapTrigger::command},
        {QStringLiteral("off"), TapTrigger::off},
        {QStringLiteral("key"), TapTrigger::key},
        {QStringLiteral("Option"), TapTrigger::option},
        {QStringLiteral("Key"), TapTrigger::option},
        {qlonglong(4), TapTrigger::option},
    };
    for (const auto& [stored, expected] : rows) {
        SCOPED_TRACE(describe(stored));
        MemoryPreferenceStore defaults;
        store(defaults, S::tapTriggerKey, stored);
        EXPECT_EQ(S::tapTrigger(defaults), expected);
        EXPECT_EQ(S::activeTapTrigger(defaults), expected);
        defaults.setBool(S::pausedKey, true);
        EXPECT_EQ(S::activeTapTrigger(defaults), TapTrigger::off);
        EXPECT_EQ(S::tapTrigger(defaults), expected) << "pausing keeps the choice";
    }
}

TEST(SettingsReaders, KeepWordsAreAlwaysNormalised)
{
    expectReads<QStringList>(S::keepWordsKey, S::keepWords, {
        {absent, {}},
        {QStringLiteral("word"), {}},
        {QVariantList{QStringLiteral("a"), qlonglong(1)}, {}},
        {QVariantList{}, {}},
        {QVariantList{QStringLiteral(" a"), QStringLiteral("a "), QString(), QStringLiteral("A"), QStringLiteral("b")},
         {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b")}},
        // Canonically equivalent spellings are one word: the composed form comes first and stays.
        {QVariantList{QStringLiteral("caf\u00E9"), QStringLiteral("cafe\u0301"), QStringLiteral("Zo\u00EB")},
         {QStringLiteral("caf\u00E9"), QStringLiteral("Zo\u00EB")}},
    });
}

TEST_F(SettingsTest, SetKeepWordsStoresTheNormalisedList)
{
    S::setKeepWords({QStringLiteral("  Mendra "), QStringLiteral("Mendra"), QString(), QStringLiteral("x\n")},
                    defaults);
    EXPECT_EQ(defaults.object(S::keepWordsKey), QVariant(QVariantList{QStringLiteral("Mendra"), QStringLiteral("x")}));
}

TEST_F(SettingsTest, SetKeepWordsKeepsAWrongShapedDictionaryAside)
{
    const QVariantList damaged{QStringLiteral("teh"), qlonglong(3), QStringLiteral("Mendra")};
    defaults.setObject(S::keepWordsKey, damaged);
    defaults.setObject(QStringLiteral("MendraKeepWords.unreadable.0"), QStringLiteral("an older one"));
    S::setKeepWords({QStringLiteral("new")}, defaults);
    EXPECT_EQ(defaults.stringArray(S::keepWordsKey), QStringList{QStringLiteral("new")});
    EXPECT_EQ(defaults.object(QStringLiteral("MendraKeepWords.unreadable.1")), QVariant(damaged));
    EXPECT_EQ(defaults.string(QStringLiteral("MendraKeepWords.unreadable.0")), QStringLiteral("an older one"));

    // A readable list is simply replaced.
    S::setKeepWords({QStringLiteral("newer")}, defaults);
    EXPECT_FALSE(defaults.contains(QStringLiteral("MendraKeepWords.unreadable.2")));
}

struct SpecRow {
    QVariant code;
    QVariant mode;
    TriggerSpec expected;
};

TEST(SettingsReaders, TriggerSpecFallsBackToRightOptionWhenEitherPartIsUnusable)
{
    const TriggerSpec fallback{61, TriggerMode::tap};
    const SpecRow rows[] = {
        {absent, absent, fallback},
        {qlonglong(0), QStringLiteral("double"), {0, TriggerMode::doubleTap}},
        {qlonglong(127), QStringLiteral("press"), {127, TriggerMode::press}},
        {qlonglong(54), QStringLiteral("tap"), {54, TriggerMode::tap}},
        {qlonglong(128), QStringLiteral("tap"), fallback},
        {qlonglong(-1), QStringLiteral("press"), fallback},
        {qlonglong(65536 + 50), QStringLiteral("press"), fallback},
        {QStringLiteral("12"), QStringLiteral("press"), fallback},
        {12.0, QStringLiteral("press"), fallback},
        {true, QStringLiteral("press"), fallback},
        {absent, QStringLiteral("press"), fallback},
        {qlonglong(12), absent, fallback},
        {qlonglong(12), QStringLiteral("Tap"), fallback},
        {qlonglong(12), QStringLiteral("doubleTap"), fallback},
        {qlonglong(12), QString(), fallback},
        {qlonglong(12), qlonglong(1), fallback},
    };
    for (const SpecRow& row : rows) {
        SCOPED_TRACE(describe(row.code) + " / " + describe(row.mode));
        MemoryPreferenceStore defaults;
        store(defaults, S::triggerKeyCodeKey, row.code);
        store(defaults, S::triggerModeKey, row.mode);
        EXPECT_EQ(S::triggerSpec(defaults), row.expected);
    }
}

TEST_F(SettingsTest, SetTriggerWritesCodeModeAndChoiceInThatOrder)
{
    QStringList written;
    QObject::connect(&defaults, &PreferenceStore::changed, [&](const QString& key) { written << key; });

    S::setTrigger({50, TriggerMode::press}, defaults);

    EXPECT_EQ(written, (QStringList{S::triggerKeyCodeKey, S::triggerModeKey, S::tapTriggerKey}));
    EXPECT_EQ(defaults.object(S::triggerKeyCodeKey).typeId(), QMetaType::LongLong);
    EXPECT_EQ(defaults.integer(S::triggerKeyCodeKey), 50);
    EXPECT_EQ(defaults.string(S::triggerModeKey), QStringLiteral("press"));
    EXPECT_EQ(defaults.string(S::tapTriggerKey), QStringLiteral("key"));
    EXPECT_EQ(S::triggerSpec(defaults), (TriggerSpec{50, TriggerMode::press}));
    EXPECT_EQ(S::tapTrigger(defaults), TapTrigger::key);

    for (const TriggerMode mode : allTriggerModes) {
        S::setTrigger({7, mode}, defaults);
        EXPECT_EQ(S::triggerSpec(defaults), (TriggerSpec{7, mode}));
    }
    EXPECT_EQ(defaults.string(S::triggerModeKey), QStringLiteral("press"));
    S::setTrigger({7, TriggerMode::doubleTap}, defaults);
    EXPECT_EQ(defaults.string(S::triggerModeKey), QStringLiteral("double"));
}

TEST(SettingsReaders, KeyTriggerAliases)
{
    expectReads<QSet<quint16>>(S::f18AliasKey, S::keyTriggerAliases, {
        {absent, {}},
        {true, {79}},
        {false, {}},
        {QStringLiteral("yes"), {79}},
        {QStringLiteral("no"), {}},
    });
}

struct RecorderRow {
    const char* choice; // nullptr: nothing stored
    bool paused;
    std::optional<quint16> pressed;
    TriggerSpec expected;
};

TEST(SettingsReaders, RecorderCurrent)
{
    const RecorderRow rows[] = {
        {"command", false, 55, {55, TriggerMode::doubleTap}},
        {"command", false, 54, {54, TriggerMode::doubleTap}},
        {"command", false, std::nullopt, {54, TriggerMode::doubleTap}},
        {"command", false, 58, {54, TriggerMode::doubleTap}},
        {"option", false, 58, {58, TriggerMode::doubleTap}},
        {"option", false, 61, {61, TriggerMode::doubleTap}},
        {"option", false, std::nullopt, {61, TriggerMode::doubleTap}},
        {"option", false, 55, {61, TriggerMode::doubleTap}},
        {nullptr, false, 58, {58, TriggerMode::doubleTap}}, // nothing stored reads as option
        {"section", false, 50, {50, TriggerMode::press}},
        {"section", false, 10, {10, TriggerMode::press}},
        {"section", false, 12, {10, TriggerMode::press}},
        {"section", false, std::nullopt, {10, TriggerMode::press}},
        {"key", false, 58, {113, TriggerMode::press}}, // the stored key trigger, whatever is held
        {"off", false, 58, {61, TriggerMode::tap}},
        {"section", true, 50, {61, TriggerMode::tap}},
        {"command", true, 55, {61, TriggerMode::tap}},
        {"key", true, std::nullopt, {61, TriggerMode::tap}},
    };
    for (const RecorderRow& row : rows) {
        SCOPED_TRACE(std::string(row.choice ? row.choice : "(none)") + (row.paused ? " paused" : "")
                     + " held " + (row.pressed ? std::to_string(*row.pressed) : "none"));
        MemoryPreferenceStore defaults;
        S::setTrigger({113, TriggerMode::press}, defaults);
        defaults.remove(S::tapTriggerKey);
        if (row.choice)
            defaults.setString(S::tapTriggerKey, QString::fromLatin1(row.choice));
        defaults.setBool(S::pausedKey, row.paused);
        EXPECT_EQ(S::recorderCurrent(defaults, row.pressed), row.expected);
    }
}

struct InstructionRow {
    const char* choice;
    std::optional<TriggerSpec> stored;
    KeyboardFamily layout;
    KeyboardKind keyboard;
    std::optional<QString> expected;
};

TEST(SettingsReaders, TriggerInstruction)
{
    const auto iso = KeyboardFamily::iso;
    const auto ansi = KeyboardFamily::ansi;
    const auto apple = KeyboardKind::apple;
    const auto pc = KeyboardKind::other;
    const InstructionRow rows[] = {
        {"key", TriggerSpec{61, TriggerMode::tap}, ansi, apple, QStringLiteral("tap right Option (\u2325)")},
        {"key", TriggerSpec{61, TriggerMode::tap}, ansi, pc, QStringLiteral("tap right Alt")},
        {"key", TriggerSpec{50, TriggerMode::press}, iso, pc, QStringLiteral("press \u00A7")},
        {"key", TriggerSpec{62, TriggerMode::doubleTap}, iso, pc, QStringLiteral("double-tap right Ctrl")},
        // A damaged key trigger reads as the default one.
        {"key", std::nullopt, ansi, pc, QStringLiteral("tap right Alt")},
        {"section", std::nullopt, iso, apple, QStringLiteral("press \u00A7")},
        {"section", std::nullopt, ansi, apple, QStringLiteral("press `")},
        {"option", TriggerSpec{50, TriggerMode::press}, ansi, apple, QStringLiteral("tap Option twice")},
        {"option", TriggerSpec{50, TriggerMode::press}, ansi, pc, QStringLiteral("tap Alt twice")},
        {"command", std::nullopt, ansi, apple, QStringLiteral("tap Command twice")},
        {"command", std::nullopt, ansi, pc, QStringLiteral("tap Super twice")},
        {"off", std::nullopt, ansi, pc, std::nullopt},
    };
    for (const InstructionRow& row : rows) {
        SCOPED_TRACE(row.choice);
        MemoryPreferenceStore defaults;
        if (row.stored)
            S::setTrigger(*row.stored, defaults);
        else
            defaults.setString(S::triggerModeKey, QStringLiteral("sideways"));
        defaults.setString(S::tapTriggerKey, QString::fromLatin1(row.choice));
        EXPECT_EQ(S::triggerInstruction(defaults, row.layout, row.keyboard), row.expected);
    }
}

TEST(SettingsReaders, DefaultTapTriggerIsAlwaysYourKey)
{
    for (const bool onboarded : {false, true})
        for (const auto layout : {KeyboardFamily::ansi, KeyboardFamily::iso, KeyboardFamily::jis})
            EXPECT_EQ(S::defaultTapTrigger(onboarded, layout), TapTrigger::key);
}

// ---- TapTrigger ----

struct TapTriggerRow {
    TapTrigger trigger;
    const char* raw;
    QString labelIso;
    QString labelAnsi;
    std::optional<QString> instructionIso;
    std::optional<QString> instructionAnsi;
    std::optional<quint16> codeIso;
    std::optional<quint16> codeAnsi;
    std::optional<TapModifier> modifier;
    bool isOn;
};

TEST(TapTrigger, LabelsInstructionsCodesAndModifiers)
{
    const TapTriggerRow rows[] = {
        {TapTrigger::section, "section", QStringLiteral("\u00A7 key"), QStringLiteral("` key"),
         QStringLiteral("press \u00A7"), QStringLiteral("press `"), 10, 50, std::nullopt, true},
        {TapTrigger::option, "option", QStringLiteral("Double-tap Option"), QStringLiteral("Double-tap Option"),
         QStringLiteral("tap Option twice"), QStringLiteral("tap Option twice"), std::nullopt, std::nullopt,
         TapModifier::option, true},
        {TapTrigger::command, "command", QStringLiteral("Double-tap Command"), QStringLiteral("Double-tap Command"),
         QStringLiteral("tap Command twice"), QStringLiteral("tap Command twice"), std::nullopt, std::nullopt,
         TapModifier::command, true},
        {TapTrigger::off, "off", QStringLiteral("Off (shortcut only)"), QStringLiteral("Off (shortcut only)"),
         std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
        {TapTrigger::key, "key", QStringLiteral("Your key (right \u2325 by default)"),
         QStringLiteral("Your key (right \u2325 by default)"), QStringLiteral("tap right Option (\u2325)"),
         QStringLiteral("tap right Option (\u2325)"), std::nullopt, std::nullopt, std::nullopt, true},
    };
    ASSERT_EQ(std::size(rows), TapTrigger::allCases().size());
    for (size_t i = 0; i < std::size(rows); ++i) {
        const TapTriggerRow& row = rows[i];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(TapTrigger::allCases()[i], row.trigger) << "picker order";
        EXPECT_EQ(row.trigger.rawValue(), QLatin1String(row.raw));
        EXPECT_EQ(TapTrigger::fromRaw(QLatin1String(row.raw)), row.trigger);
        EXPECT_EQ(row.trigger.label(KeyboardFamily::iso, KeyboardKind::apple), row.labelIso);
        EXPECT_EQ(row.trigger.label(KeyboardFamily::ansi, KeyboardKind::apple), row.labelAnsi);
        EXPECT_EQ(row.trigger.label(KeyboardFamily::jis, KeyboardKind::apple), row.labelAnsi);
        EXPECT_EQ(row.trigger.instruction(KeyboardFamily::iso, KeyboardKind::apple), row.instructionIso);
        EXPECT_EQ(row.trigger.instruction(KeyboardFamily::ansi, KeyboardKind::apple), row.instructionAnsi);
        EXPECT_EQ(row.trigger.instruction(KeyboardFamily::jis, KeyboardKind::apple), row.instructionAnsi);
        EXPECT_EQ(row.trigger.keyCode(KeyboardFamily::iso), row.codeIso);
        EXPECT_EQ(row.trigger.keyCode(KeyboardFamily::ansi), row.codeAnsi);
        EXPECT_EQ(row.trigger.keyCode(KeyboardFamily::jis), row.codeAnsi);
        EXPECT_EQ(row.trigger.modifier(), row.modifier);
        EXPECT_EQ(row.trigger.isOn(), row.isOn);
    }
    // Away from an Apple keyboard the default key is named from the PC column.
    EXPECT_EQ(TapTrigger(TapTrigger::key).label(KeyboardFamily::ansi), QStringLiteral("Your key (right Alt by default)"));
    EXPECT_EQ(TapTrigger(TapTrigger::key).instruction(KeyboardFamily::iso), QStringLiteral("tap right Alt"));
    EXPECT_EQ(TapTrigger::topLeftGlyph(KeyboardFamily::iso), QStringLiteral("\u00A7"));
    EXPECT_EQ(TapTrigger::topLeftGlyph(KeyboardFamily::jis), QStringLiteral("`"));
}

TEST(TapTrigger, NamedKeyVariants)
{
    const QString name = QStringLiteral("F18");
    EXPECT_EQ(TapTrigger(TapTrigger::section).label(name), QStringLiteral("F18 key"));
    EXPECT_EQ(TapTrigger(TapTrigger::section).instruction(name), QStringLiteral("press F18"));
    EXPECT_EQ(TapTrigger(TapTrigger::key).label(name), name);
    EXPECT_EQ(TapTrigger(TapTrigger::key).instruction(name), name);
    EXPECT_EQ(TapTrigger(TapTrigger::option).label(name), QStringLiteral("Double-tap Option"));
    EXPECT_EQ(TapTrigger(TapTrigger::command).instruction(name), QStringLiteral("tap Command twice"));
    EXPECT_EQ(TapTrigger(TapTrigger::off).label(name), QStringLiteral("Off (shortcut only)"));
    EXPECT_EQ(TapTrigger(TapTrigger::off).instruction(name), std::nullopt);
}

TEST(TapTrigger, UnknownRawValuesAndHashing)
{
    for (const char* raw : {"Option", "KEY", "", "double", " off"})
        EXPECT_EQ(TapTrigger::fromRaw(QLatin1String(raw)), std::nullopt) << raw;
    QSet<TapTrigger> set;
    for (const auto value : TapTrigger::allCases())
        set.insert(value);
    set.insert(*TapTrigger::fromRaw(QStringLiteral("key")));
    EXPECT_EQ(set.size(), 5);
    EXPECT_EQ(qHash(TapTrigger(TapTrigger::off), 3), qHash(QStringLiteral("off"), 3));
}

// ---- Launch migrations on a store in memory ----

struct FirstPassMigrationRow {
    QVariant firstPass;
    QVariant fixLevel;
    qint64 expected;
};

TEST(SettingsMigrations, MigrateFirstPass)
{
    const FirstPassMigrationRow rows[] = {
        {qlonglong(3), QStringLiteral("more"), 3},
        {qlonglong(1), QStringLiteral("more"), 1},
        {qlonglong(0), absent, 1},
        {qlonglong(7), QStringLiteral("more"), 2},
        {QStringLiteral("3"), absent, 1},
        {3.0, absent, 1},
        {true, absent, 1},
        {absent, QStringLiteral("more"), 2},
        {absent, QStringLiteral("More"), 1},
        {absent, QStringLiteral("light"), 1},
        {absent, qlonglong(2), 1},
        {absent, absent, 1},
    };
    for (const FirstPassMigrationRow& row : rows) {
        SCOPED_TRACE(describe(row.firstPass) + " / " + describe(row.fixLevel));
        MemoryPreferenceStore defaults;
        store(defaults, S::firstPassKey, row.firstPass);
        store(defaults, S::fixLevelKey, row.fixLevel);
        S::migrateFirstPass(defaults);
        EXPECT_EQ(defaults.integer(S::firstPassKey), row.expected) << "stored as an integer";
        EXPECT_EQ(defaults.object(S::fixLevelKey), row.fixLevel) << "the legacy key is left alone";
    }
}

TEST_F(SettingsTest, MigrateToSoloTapMovesExactlyOptionOnce)
{
    defaults.setString(S::tapTriggerKey, QStringLiteral("option"));
    EXPECT_TRUE(S::migrateToSoloTap(defaults));
    EXPECT_EQ(defaults.boolean(S::soloTapMigratedKey), true);
    EXPECT_EQ(S::tapTrigger(defaults), TapTrigger::key);
    EXPECT_EQ(S::triggerSpec(defaults), TriggerSpec::rightOption());

    // The user goes back to the double tap: it stays.
    defaults.setString(S::tapTriggerKey, QStringLiteral("option"));
    EXPECT_FALSE(S::migrateToSoloTap(defaults));
    EXPECT_EQ(S::tapTrigger(defaults), TapTrigger::option);
}

TEST(SettingsMigrations, MigrateToSoloTapLeavesEveryOtherChoiceButStillMarksItself)
{
    for (const QVariant& stored : {absent, QVariant(QStringLiteral("Option")), QVariant(QStringLiteral("command")),
                                   QVariant(QStringLiteral("key")), QVariant(qlonglong(1))}) {
        SCOPED_TRACE(describe(stored));
        MemoryPreferenceStore defaults;
        store(defaults, S::tapTriggerKey, stored);
        EXPECT_FALSE(S::migrateToSoloTap(defaults));
        EXPECT_EQ(defaults.boolean(S::soloTapMigratedKey), true);
        EXPECT_EQ(defaults.object(S::tapTriggerKey), stored);
        EXPECT_FALSE(defaults.contains(S::triggerKeyCodeKey));
        // Marked, so a later "option" is the user's own choice.
        defaults.setString(S::tapTriggerKey, QStringLiteral("option"));
        EXPECT_FALSE(S::migrateToSoloTap(defaults));
    }
}

TEST(SettingsMigrations, MigrateToSoloTapSkipsWhenAlreadyMarked)
{
    for (const QVariant& mark : {QVariant(true), QVariant(QStringLiteral("YES")), QVariant(qlonglong(1))}) {
        MemoryPreferenceStore defaults;
        defaults.setObject(S::soloTapMigratedKey, mark);
        defaults.setString(S::tapTriggerKey, QStringLiteral("option"));
        EXPECT_FALSE(S::migrateToSoloTap(defaults));
        EXPECT_EQ(S::tapTrigger(defaults), TapTrigger::option);
    }
}

TEST_F(SettingsTest, EnsureTapTriggerGivesAFreshStoreTheSoloTapOfRightOption)
{
    EXPECT_EQ(S::tapTrigger(defaults), TapTrigger::option) << "the reader's own default";
    for (const auto layout : {KeyboardFamily::ansi, KeyboardFamily::iso}) {
        MemoryPreferenceStore fresh;
        EXPECT_EQ(S::ensureTapTrigger(fresh, layout), TapTrigger::key);
        EXPECT_EQ(fresh.string(S::tapTriggerKey), QStringLiteral("key"));
        EXPECT_EQ(S::triggerSpec(fresh), TriggerSpec::rightOption());
        EXPECT_EQ(fresh.integer(S::triggerKeyCodeKey), 61);
        EXPECT_EQ(fresh.string(S::triggerModeKey), QStringLiteral("tap"));
    }
}

TEST(SettingsMigrations, EnsureTapTriggerLeavesAnyStoredObjectAlone)
{
    const std::pair<QVariant, TapTrigger> rows[] = {
        {QStringLiteral("Option"), TapTrigger::option},
        {QStringLiteral("section"), TapTrigger::section},
        {QStringLiteral("off"), TapTrigger::off},
        {qlonglong(3), TapTrigger::option},
    };
    for (const auto& [stored, expected] : rows) {
        SCOPED_TRACE(describe(stored));
        MemoryPreferenceStore defaults;
        defaults.setObject(S::tapTriggerKey, stored);
        int writes = 0;
        QObject::connect(&defaults, &PreferenceStore::changed, [&writes] { ++writes; });
        EXPECT_EQ(S::ensureTapTrigger(defaults, KeyboardFamily::iso), expected);
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(defaults.object(S::tapTriggerKey), stored);
    }
}

// ---- The service's base URL ----

TEST(SettingsBaseUrl, ValidReleaseAcceptsOnlyABareHttpsOriginWithADottedHost)
{
    const struct {
        const char* address;
        bool accepted;
    } rows[] = {
        {"https://api.example.com", true},
        {"https://api.example.com/", true},
        {"https://api.example.com.", true},    // a trailing dot still leaves a dot inside
        {"https://api.example.com./", true},
        {"https://127.0.0.1", true},           // a dotted IPv4 literal
        {"https://api.example.com:443", false}, // any port
        {"https://api.example.com:8443/", false},
        {"https://api.example.com?x=1", false},
        {"https://api.example.com?", false},    // a bare "?" is a query
        {"https://api.example.com/?", false},
        {"https://api.example.com#top", false},
        {"https://api.example.com#", false},
        {"https://user@api.example.com", false},
        {"https://user:secret@api.example.com", false},
        {"https://:secret@api.example.com", false},
        {"https://@api.example.com", false},
        {"https://api.example.com/v1", false},
        {"https://api.example.com//", false},
        {"https://api.example.com/%2F", false},
        {"https://[::1]", false},               // an IPv6 literal has no dot
        {"https://2130706433", false},          // one numeric label, though it means 127.0.0.1
        {"https://localhost", false},           // a single label
        {"https://localhost.", false},          // dots around a single label
        {"https://.localhost.", false},
        {"https://...localhost...", false},
        {"http://api.example.com", false},
        {"HTTPS://api.example.com", false},
        {"ftp://api.example.com", false},
        {"https://fix.example.com", false},     // the built-in placeholder
        {"https://fix.example.com/", false},
        {"https://FIX.Example.com", false},
        {"https:api.example.com", false},
        {"https:///api.example.com", false},
        {"https://", false},
        {"https://api.exa mple.com", false},
        {" https://api.example.com", false},
        {"api.example.com", false},
        {"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.address);
        const QString address = QString::fromUtf8(row.address);
        const auto url = S::validRelease(address);
        ASSERT_EQ(url.has_value(), row.accepted);
        if (url) {
            EXPECT_EQ(url->toString(), address);
        }
    }
    EXPECT_EQ(S::validRelease(S::placeholderBase), std::nullopt);
}

TEST(SettingsBaseUrl, IsLoopbackTakesExactlyThreeHosts)
{
    for (const char* host : {"127.0.0.1", "localhost", "::1"})
        EXPECT_TRUE(S::isLoopback(QLatin1String(host))) << host;
    for (const char* host : {"127.0.0.2", "localhost.", "[::1]", "0.0.0.0", "", "example.com"})
        EXPECT_FALSE(S::isLoopback(QLatin1String(host))) << host;
}

QVariantMap infoWith(const QVariant& base)
{
    return {{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.0")}, {S::apiBaseKey, base}};
}

TEST(SettingsBaseUrl, ApiBaseFromInfoAlone)
{
    const QString good = QStringLiteral("https://api.example.com/");
    const struct {
        const char* what;
        std::optional<QVariantMap> info;
        std::optional<QString> expected;
    } rows[] = {
        {"valid", infoWith(good), good},
        {"no fallback after an invalid one", infoWith(QStringLiteral("https://api.example.com/v1")), std::nullopt},
        {"empty string", infoWith(QString()), std::nullopt},
        {"not a string", infoWith(qlonglong(443)), std::nullopt},
        {"key missing", QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("Corvane")}}, std::nullopt},
        {"empty dictionary", QVariantMap{}, std::nullopt},
        {"no dictionary", std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MemoryPreferenceStore defaults;
        // The preference of the same name is not consulted without the override.
        defaults.setString(S::apiBaseKey, QStringLiteral("https://other.example.org"));
        const auto url = S::apiBase(defaults, row.info, false);
        ASSERT_EQ(url.has_value(), row.expected.has_value());
        if (url) {
            EXPECT_EQ(url->toString(), *row.expected);
        }
    }
}

TEST(SettingsBaseUrl, OverrideFromThePreferencesOnlyInAnEndToEndBuild)
{
    const QString fromInfo = QStringLiteral("https://api.example.com");
    const struct {
        QVariant stored;
        const char* expectedWhenAllowed; // nullptr: the Info address
    } rows[] = {
        {QStringLiteral("http://localhost:8080"), "http://localhost:8080"},
        {QStringLiteral("http://127.0.0.1:9/v1?x#y"), "http://127.0.0.1:9/v1?x#y"},
        {QStringLiteral("http://[::1]:8080"), "http://[::1]:8080"},
        {QStringLiteral("https://other.example.org/"), "https://other.example.org/"},
        {QStringLiteral("http://10.0.0.1:8080"), nullptr},
        {QStringLiteral("http://localhost.:8080"), nullptr},
        {QStringLiteral("HTTP://localhost:8080"), nullptr},
        {QStringLiteral("https://localhost:8443"), nullptr},
        {QStringLiteral("https://other.example.org:444"), nullptr},
        {QStringLiteral("http://local host"), nullptr},
        {QStringLiteral("not a url"), nullptr},
        {qlonglong(8080), nullptr},
        {absent, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(describe(row.stored));
        MemoryPreferenceStore defaults;
        store(defaults, S::apiBaseKey, row.stored);
        const QString allowed = row.expectedWhenAllowed ? QString::fromLatin1(row.expectedWhenAllowed) : fromInfo;
        const QString expected = MendraBuild::isE2E ? allowed : fromInfo;
        EXPECT_EQ(S::apiBase(defaults, infoWith(fromInfo), true), QUrl(expected));
        EXPECT_EQ(S::apiBase(defaults, infoWith(fromInfo), false), QUrl(fromInfo));
        if (MendraBuild::isE2E && row.expectedWhenAllowed) {
            EXPECT_EQ(S::apiBase(defaults, std::nullopt, true), QUrl(allowed)) << "no Info needed";
        } else {
            EXPECT_EQ(S::apiBase(defaults, std::nullopt, true), std::nullopt);
        }
    }
}

} // namespace
