#pragma once
#include "fix/Escalation.h"
#include "fix/FixClient.h"
#include "support/BuildConfig.h"
#include "support/PreferenceStore.h"
#include "triggers/Trigger.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <array>
#include <optional>

namespace mendra {

// The user's choice of trigger, as the Settings window's picker lists it.
class TapTrigger {
public:
    enum Value { section, option, command, off, key };

    constexpr TapTrigger(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<TapTrigger, 5> allCases() { return {section, option, command, off, key}; }
    static std::optional<TapTrigger> fromRaw(const QString& raw);
    QString rawValue() const;

    // What the picker shows, and the action phrase sentences are built from ("tap Option twice").
    // `keyboard` names the keys: the default key of the `key` choice is "right ⌥" on an Apple keyboard and
    // "right Alt" elsewhere, and a PC keyboard's double taps read "Double-tap Alt" and "Double-tap Super"
    // ("tap Alt twice", "tap Super twice").
    QString label(const KeyboardLayout& layout, KeyboardKind keyboard = KeyboardKind::other) const;
    std::optional<QString> instruction(const KeyboardLayout& layout, KeyboardKind keyboard = KeyboardKind::other) const;
    // The same, naming the key by `keyName` in place of the layout's top-left key.
    QString label(const QString& keyName) const;
    std::optional<QString> instruction(const QString& keyName) const;

    std::optional<quint16> keyCode(KeyboardFamily layout) const;
    // The modifier a double-tap choice watches.
    std::optional<TapModifier> modifier() const;
    // The double-tapped modifier as `keyboard` prints it ("Option" or "Alt", "Command" or "Super"); nothing for
    // the other choices.
    std::optional<QString> modifierName(KeyboardKind keyboard) const;
    bool isOn() const { return value_ != off; }

    // The key left of 1, as the layout names it (KeyboardLayout).
    static QString topLeftGlyph(const KeyboardLayout& layout);

private:
    Value value_;
};

size_t qHash(TapTrigger trigger, size_t seed = 0) noexcept;

namespace MendraBuild {
// An end-to-end test build: the only kind that may take the service address from the preferences.
inline constexpr bool isE2E = buildconfig::e2e;
} // namespace MendraBuild

// The program's general preferences: their keys, and readers that turn an absent or mistyped value into the
// default. Every function takes the store to use; none keeps state or fails.
namespace MendraSettings {

inline constexpr QLatin1StringView apiBaseKey{"MendraAPIBase"};
inline constexpr QLatin1StringView languageKey{"MendraLanguage"};
inline constexpr QLatin1StringView onboardedKey{"MendraOnboarded"};
inline constexpr QLatin1StringView keepWordsKey{"MendraKeepWords"};
inline constexpr QLatin1StringView fixLevelKey{"MendraFixLevel"};
inline constexpr QLatin1StringView soundKey{"MendraSoundOnDone"};
inline constexpr QLatin1StringView showStatusKey{"MendraShowStatus"};
inline constexpr QLatin1StringView tapTriggerKey{"MendraTapTrigger"};
inline constexpr QLatin1StringView offerKeepMineKey{"MendraOfferKeepMine"};
inline constexpr QLatin1StringView f18AliasKey{"MendraF18Alias"};
inline constexpr QLatin1StringView pausedKey{"MendraPaused"};
inline constexpr QLatin1StringView triggerKeyCodeKey{"MendraTriggerKeyCode"};
inline constexpr QLatin1StringView triggerModeKey{"MendraTriggerMode"};
inline constexpr QLatin1StringView promptedPathKey{"MendraAccessPromptedPath"};
inline constexpr QLatin1StringView ejectHintKey{"MendraEjectDiskHint"};
// The medium the installer's helper is to eject before the moved copy opens; that copy tells the user when the
// medium is still there.
inline constexpr QLatin1StringView ejectVolumeKey{"MendraEjectVolume"};
inline constexpr QLatin1StringView trustedBuildKey{"MendraTrustedBuild"};
inline constexpr QLatin1StringView firstPassKey{"MendraFirstPass"};
inline constexpr QLatin1StringView deeperHintShownKey{"MendraDeeperHintShown"};
inline constexpr QLatin1StringView soloTapMigratedKey{"MendraSoloTapMigrated"};
inline constexpr QLatin1StringView milestoneNotificationsKey{"MendraMilestoneNotifications"};

// An https origin no deployment uses: a build that still carries it is not configured.
inline constexpr QLatin1StringView placeholderBase{"https://fix.example.com"};

QStringList keepWords(const PreferenceStore& defaults);
FixLanguage language(const PreferenceStore& defaults);
FirstPass firstPass(const PreferenceStore& defaults);
bool showStatus(const PreferenceStore& defaults);
// The soft sound after a fix: the store's Boolean reading, off when absent.
bool soundOnDone(const PreferenceStore& defaults);
TapTrigger tapTrigger(const PreferenceStore& defaults);
TriggerSpec triggerSpec(const PreferenceStore& defaults);
bool isPaused(const PreferenceStore& defaults);
// What the trigger monitors go by: off while paused.
TapTrigger activeTapTrigger(const PreferenceStore& defaults);
bool offerKeepMine(const PreferenceStore& defaults);
bool milestoneNotifications(const PreferenceStore& defaults);
// The sentence that tells the user their changes cannot be saved, naming the folder (the home folder as "~"),
// while that lasts; nothing otherwise.
std::optional<QString> saveProblem(const PreferenceStore& defaults);
// Extra key codes that also fire the section key.
QSet<quint16> keyTriggerAliases(const PreferenceStore& defaults);
// The key trigger the recorder starts from, given the key held down, if any.
TriggerSpec recorderCurrent(const PreferenceStore& defaults, std::optional<quint16> pressed);
std::optional<QString> triggerInstruction(const PreferenceStore& defaults, const KeyboardLayout& layout,
                                          KeyboardKind keyboard);
TapTrigger defaultTapTrigger(bool onboarded, KeyboardFamily layout);

void setKeepWords(const QStringList& words, PreferenceStore& defaults);
// Stores code, then mode, then the choice "key": observers of the choice see a complete trigger.
void setTrigger(const TriggerSpec& spec, PreferenceStore& defaults);

// Launch-time migrations, run in this order.
void migrateFirstPass(PreferenceStore& defaults);
// True when it moved a double tap of Option to the solo tap of right Option.
bool migrateToSoloTap(PreferenceStore& defaults);
TapTrigger ensureTapTrigger(PreferenceStore& defaults, KeyboardFamily layout);

// The fixing service's base URL. `info` is the application's Info.plist dictionary. Only an end-to-end build
// honours `allowDefaultsOverride`; any other build reads `info` alone.
std::optional<QUrl> apiBase(const PreferenceStore& defaults, const std::optional<QVariantMap>& info,
                            bool allowDefaultsOverride);
// The address as a bare https origin with a dotted host, or nothing.
std::optional<QUrl> validRelease(const QString& address);
bool isLoopback(const QString& host);

} // namespace MendraSettings
} // namespace mendra
