/*
 * Gives typed access to the stored preferences, falling back to a default where a value is absent
 * or unknown. The trigger is spread over a choice, a key code and a mode; the code and mode count
 * while the choice is key, and setTrigger writes all three together. migrateToSoloTap and
 * ensureTapTrigger go through it as well. The last part picks the service address, where
 * validRelease accepts nothing but a bare https host.
 */
#include "fix/Settings.h"

#include "triggers/TriggerRecorder.h"
#include "words/KeepList.h"

#include <QDir>
#include <QHashFunctions>

namespace mendra {

namespace {

constexpr quint16 f18KeyCode = 79;
constexpr qint64 highestKeyCode = 127;

// A choice stored as its raw string; anything else reads as the fallback.
template <typename Choice>
Choice storedChoice(const PreferenceStore& defaults, const QString& key, Choice fallback)
{
    if (const auto raw = defaults.string(key))
        if (const auto choice = Choice::fromRaw(*raw))
            return *choice;
    return fallback;
}

} // namespace

std::optional<TapTrigger> TapTrigger::fromRaw(const QString& raw)
{
    // Searching by rawValue() keeps the spellings in one place. The match is exact, and a case
    // that allCases() leaves out could not be read back from the store.
    for (const TapTrigger trigger : allCases())
        if (trigger.rawValue() == raw)
            return trigger;
    return std::nullopt;
}

QString TapTrigger::rawValue() const
{
    switch (value_) {
    case section: return QStringLiteral("section");
    case option: return QStringLiteral("option");
    case command: return QStringLiteral("command");
    case off: return QStringLiteral("off");
    case key: return QStringLiteral("key");
    }
    return {};
}

QString TapTrigger::label(const KeyboardLayout& layout, KeyboardKind keyboard) const
{
    // No store is at hand here, so the label names the default key, right Option, even when
    // another key is stored. MendraSettings::triggerInstruction reads the stored one.
    if (value_ == key)
        return QStringLiteral("Your key (") + TriggerSpec::rightOption().keyName(keyboard)
            + QStringLiteral(" by default)");
    if (const auto name = modifierName(keyboard))
        return QStringLiteral("Double-tap ") + *name;
    // Only section and off get this far, since modifierName() answers for option and command.
    return label(topLeftGlyph(layout));
}

std::optional<QString> TapTrigger::instruction(const KeyboardLayout& layout, KeyboardKind keyboard) const
{
    if (value_ == key)
        return TriggerSpec::rightOption().instruction(keyboard);
    if (const auto name = modifierName(keyboard))
        return QStringLiteral("tap ") + *name + QStringLiteral(" twice");
    return instruction(topLeftGlyph(layout));
}

QString TapTrigger::label(const QString& keyName) const
{
    switch (value_) {
    case section: return keyName + QStringLiteral(" key");
    case option: return QStringLiteral("Double-tap Option");
    case command: return QStringLiteral("Double-tap Command");
    case off: return QStringLiteral("Off (shortcut only)");
    case key: return keyName;
    }
    return {};
}

std::optional<QString> TapTrigger::instruction(const QString& keyName) const
{
    switch (value_) {
    case section: return QStringLiteral("press ") + keyName;
    case option: return QStringLiteral("tap Option twice");
    case command: return QStringLiteral("tap Command twice");
    case off: return std::nullopt;
    case key: return keyName;
    }
    return std::nullopt;
}

std::optional<quint16> TapTrigger::keyCode(KeyboardFamily layout) const
{
    // The modifier choices have no single code here; modifier() reports those.
    if (value_ == section)
        return sectionKeyCode(layout);
    return std::nullopt;
}

std::optional<QString> TapTrigger::modifierName(KeyboardKind keyboard) const
{
    // A PC keyboard's caps read Alt and Super where Apple's read Option and Command.
    const bool apple = keyboard == KeyboardKind::apple;
    if (value_ == option)
        return apple ? QStringLiteral("Option") : QStringLiteral("Alt");
    if (value_ == command)
        return apple ? QStringLiteral("Command") : QStringLiteral("Super");
    return std::nullopt;
}

std::optional<TapModifier> TapTrigger::modifier() const
{
    switch (value_) {
    case option: return TapModifier::option;
    case command: return TapModifier::command;
    default: return std::nullopt;
    }
}

QString TapTrigger::topLeftGlyph(const KeyboardLayout& layout)
{
    return layout.sectionName;
}

size_t qHash(TapTrigger trigger, size_t seed) noexcept
{
    return qHash(trigger.rawValue(), seed);
}

namespace MendraSettings {

QStringList keepWords(const PreferenceStore& defaults)
{
    // Normalised on reading as well as in setKeepWords, so a list that got into the store another
    // way still comes out in the same form.
    return KeepList::normalise(defaults.stringArray(keepWordsKey).value_or(QStringList{}));
}

FixLanguage language(const PreferenceStore& defaults)
{
    return storedChoice<FixLanguage>(defaults, languageKey, FixLanguage::auto_);
}

FirstPass firstPass(const PreferenceStore& defaults)
{
    return FirstPass::sanitised(defaults.integer(firstPassKey));
}

bool showStatus(const PreferenceStore& defaults)
{
    return defaults.boolean(showStatusKey).value_or(true);
}

bool soundOnDone(const PreferenceStore& defaults)
{
    return defaults.boolValue(soundKey);
}

TapTrigger tapTrigger(const PreferenceStore& defaults)
{
    return storedChoice<TapTrigger>(defaults, tapTriggerKey, TapTrigger::option);
}

TriggerSpec triggerSpec(const PreferenceStore& defaults)
{
    const auto code = defaults.integer(triggerKeyCodeKey);
    // The range is checked before the cast to quint16, which would otherwise wrap: 65615 would
    // turn into 79 and pass for a real key.
    if (!code || *code < 0 || *code > highestKeyCode)
        return TriggerSpec::rightOption();
    // Code and mode stand or fall together: an unknown mode discards a valid code too, so the
    // result is a stored pair or the default pair, not a mixture.
    const auto mode = triggerModeFromRaw(defaults.string(triggerModeKey).value_or(QString()));
    if (!mode)
        return TriggerSpec::rightOption();
    return {quint16(*code), *mode};
}

bool isPaused(const PreferenceStore& defaults)
{
    return defaults.boolValue(pausedKey);
}

TapTrigger activeTapTrigger(const PreferenceStore& defaults)
{
    // Pausing leaves the stored choice alone, so it applies again as soon as the flag is cleared.
    return isPaused(defaults) ? TapTrigger(TapTrigger::off) : tapTrigger(defaults);
}

bool offerKeepMine(const PreferenceStore& defaults)
{
    // An absent setting counts as on, which is why contains() is asked before the stored value.
    return !defaults.contains(offerKeepMineKey) || defaults.boolValue(offerKeepMineKey);
}

bool milestoneNotifications(const PreferenceStore& defaults)
{
    return defaults.boolValue(milestoneNotificationsKey);
}

std::optional<QString> saveProblem(const PreferenceStore& defaults)
{
    std::optional<QString> folder = defaults.unsavedFolder();
    if (!folder)
        return std::nullopt;
    const QString home = QDir::homePath();
    // The slash keeps a sibling folder from matching: with home /home/me, /home/me/x becomes ~/x,
    // while /home/me2/x stays as it is.
    if (folder->startsWith(home + u'/'))
        folder = u'~' + folder->mid(home.size());
    return QStringLiteral("Can't save your changes in %1. They are kept until it can be written.").arg(*folder);
}

QSet<quint16> keyTriggerAliases(const PreferenceStore& defaults)
{
    if (defaults.boolValue(f18AliasKey))
        return {f18KeyCode};
    return {};
}

TriggerSpec recorderCurrent(const PreferenceStore& defaults, std::optional<quint16> pressed)
{
    // Tested before the choice, so a paused trigger shows the same default as one that is off.
    if (isPaused(defaults))
        return TriggerSpec::rightOption();
    switch (tapTrigger(defaults)) {
    case TapTrigger::section:
        // More than one code counts as the section key, so the one actually pressed is handed back
        // when it is among them.
        if (pressed && TriggerRecorder::sectionCodes.contains(*pressed))
            return {*pressed, TriggerMode::press};
        return TriggerSpec::section();
    case TapTrigger::option:
        // An empty `pressed` compares unequal to the left key, so the right one is the answer
        // unless the left was really pressed.
        return {pressed == TriggerKeys::leftOption ? TriggerKeys::leftOption : TriggerKeys::rightOption,
                TriggerMode::doubleTap};
    case TapTrigger::command:
        return {pressed == TriggerKeys::leftCommand ? TriggerKeys::leftCommand : TriggerKeys::rightCommand,
                TriggerMode::doubleTap};
    case TapTrigger::key:
        return triggerSpec(defaults);
    case TapTrigger::off:
        return TriggerSpec::rightOption();
    }
    return TriggerSpec::rightOption();
}

std::optional<QString> triggerInstruction(const PreferenceStore& defaults, const KeyboardLayout& layout,
                                          KeyboardKind keyboard)
{
    // Reads the stored choice rather than activeTapTrigger(), so the instruction stays the same
    // while paused.
    const TapTrigger choice = tapTrigger(defaults);
    if (choice == TapTrigger::key)
        return triggerSpec(defaults).instruction(keyboard, layout);
    return choice.instruction(layout, keyboard);
}

TapTrigger defaultTapTrigger(bool /*onboarded*/, KeyboardFamily /*layout*/)
{
    return TapTrigger::key;
}

void setKeepWords(const QStringList& words, PreferenceStore& defaults)
{
    // A dictionary stored in another shape reads as empty; kept aside rather than written over.
    defaults.replaceStringArray(keepWordsKey, KeepList::normalise(words));
}

void setTrigger(const TriggerSpec& spec, PreferenceStore& defaults)
{
    defaults.setInteger(triggerKeyCodeKey, spec.code);
    defaults.setString(triggerModeKey, rawValue(spec.mode));
    // Without this choice the code and mode above would be stored but not used, because
    // recorderCurrent and triggerInstruction consult them only for key.
    defaults.setString(tapTriggerKey, TapTrigger(TapTrigger::key).rawValue());
}

void migrateFirstPass(PreferenceStore& defaults)
{
    // A stored number that fromRaw() does not know is treated like an absent one and overwritten
    // below.
    if (const auto stored = defaults.integer(firstPassKey); stored && FirstPass::fromRaw(*stored))
        return;
    const bool wasMore = defaults.string(fixLevelKey) == QStringLiteral("more");
    defaults.setInteger(firstPassKey, wasMore ? FirstPass::grammar : FirstPass::keepStyle);
}

bool migrateToSoloTap(PreferenceStore& defaults)
{
    if (defaults.boolValue(soloTapMigratedKey))
        return false;
    // Marked first, so the move happens at most once whatever the stored choice.
    defaults.setBool(soloTapMigratedKey, true);
    // Only an option that was really stored is moved. An absent choice compares unequal and
    // returns false here, although tapTrigger() would read it as option.
    if (defaults.string(tapTriggerKey) != TapTrigger(TapTrigger::option).rawValue())
        return false;
    setTrigger(TriggerSpec::rightOption(), defaults);
    return true;
}

TapTrigger ensureTapTrigger(PreferenceStore& defaults, KeyboardFamily layout)
{
    // Presence is enough: an unknown stored string is left in place and reads as option.
    if (defaults.contains(tapTriggerKey))
        return tapTrigger(defaults);
    const TapTrigger choice = defaultTapTrigger(defaults.boolValue(onboardedKey), layout);
    // setTrigger stores the choice key, and defaultTapTrigger returns key too. If that default
    // changes, this write must change with it, or the returned choice would differ from the stored
    // one.
    setTrigger(TriggerSpec::rightOption(), defaults);
    return choice;
}

namespace {

const QString httpsPrefix = QStringLiteral("https://");

// The host exactly as the address spells it. The parser rewrites some hosts (the number 2130706433 becomes
// 127.0.0.1), and the dotted-host rule is about what was written.
QString writtenHost(const QString& address)
{
    QStringView rest = QStringView(address).mid(httpsPrefix.size());
    for (qsizetype i = 0; i < rest.size(); ++i)
        if (rest[i] == u'/' || rest[i] == u'?' || rest[i] == u'#')
            return rest.left(i).toString();
    return rest.toString();
}

bool hasDotInside(const QString& host)
{
    // Dots at either end are trimmed first, so "localhost." has none inside while "a.b." still
    // does. A host made of dots alone leaves an empty range and gives false.
    qsizetype first = 0;
    qsizetype last = host.size();
    while (first < last && host[first] == u'.')
        ++first;
    while (last > first && host[last - 1] == u'.')
        --last;
    return QStringView(host).mid(first, last - first).contains(u'.');
}

} // namespace

std::optional<QUrl> apiBase(const PreferenceStore& defaults, const std::optional<QVariantMap>& info,
                            [[maybe_unused]] bool allowDefaultsOverride)
{
    // The stored address and allowDefaultsOverride matter in E2E builds only; elsewhere this block
    // is discarded and the address comes from `info`.
    if constexpr (MendraBuild::isE2E) {
        if (const auto stored = allowDefaultsOverride ? defaults.string(apiBaseKey) : std::nullopt) {
            const QUrl url(*stored, QUrl::StrictMode);
            if (url.isValid()) {
                // The parser lower-cases the scheme; only a scheme written "http" counts.
                if (stored->startsWith(QLatin1String("http:")) && isLoopback(url.host()))
                    return url;
                // A stored address that fails here is not an error; control falls through to
                // `info`.
                if (auto release = validRelease(*stored))
                    return release;
            }
        }
    }
    if (!info || info->isEmpty())
        return std::nullopt;
    const QVariant fromInfo = info->value(apiBaseKey);
    // An absent entry yields an invalid QVariant and stops here as well, and a number is not
    // converted to text.
    if (fromInfo.typeId() != QMetaType::QString)
        return std::nullopt;
    return validRelease(fromInfo.toString());
}

std::optional<QUrl> validRelease(const QString& address)
{
    // The parser lower-cases the scheme; only a scheme written "https" counts.
    if (!address.startsWith(httpsPrefix))
        return std::nullopt;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    if (!hasDotInside(writtenHost(address)))
        return std::nullopt;
    // Comparing just scheme and host also catches the placeholder when a slash or path follows it.
    if ((httpsPrefix + url.host()).compare(placeholderBase, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // An empty user ("https://@host") still counts as a user.
    if (url.authority().contains(u'@') || url.port() != -1)
        return std::nullopt;
    const QString path = url.path(QUrl::FullyEncoded);
    if (!path.isEmpty() && path != QLatin1String("/"))
        return std::nullopt;
    // A bare "?" or "#" at the end counts as present, even with nothing after it.
    if (url.hasQuery() || url.hasFragment())
        return std::nullopt;
    return url;
}

bool isLoopback(const QString& host)
{
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1");
}

} // namespace MendraSettings
} // namespace mendra
