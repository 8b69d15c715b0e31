/*
 * Translates between a shortcut and its stored dictionary, where an empty dictionary means a
 * removed shortcut and an unusable one reads as if nothing were stored. read() accepts just the
 * shape write() produces, so field names, integer type and ranges must change on both sides
 * together. No state is kept here; the caller passes in the store.
 */
#include "triggers/ShortcutStore.h"

#include <QVariantMap>

namespace mendra::ShortcutStore {

namespace {

const QString keyCodeField = QStringLiteral("keyCode");
const QString modifiersField = QStringLiteral("modifiers");
constexpr int highestKeyCode = 127;
constexpr int modifierBits = HotkeyCombo::control | HotkeyCombo::option | HotkeyCombo::shift | HotkeyCombo::command;

std::optional<int> field(const QVariantMap& map, const QString& name)
{
    const QVariant value = map.value(name);
    // The type must match exactly, with no conversion from strings or doubles, which is why
    // write() casts to qlonglong. An absent entry is an invalid QVariant and fails here too.
    if (value.typeId() != QMetaType::LongLong)
        return std::nullopt;
    const qlonglong number = value.toLongLong();
    if (number < 0 || number > 0xFFFF)
        return std::nullopt;
    return int(number);
}

} // namespace

QString key(ShortcutRegistry::Name name)
{
    switch (name) {
    case ShortcutRegistry::Name::fixSelection: return QStringLiteral("MendraShortcut.fixSelection");
    case ShortcutRegistry::Name::boxProbe: return QStringLiteral("MendraShortcut.boxProbe");
    }
    return {};
}

std::optional<Recorded> read(const PreferenceStore& defaults, ShortcutRegistry::Name name)
{
    const auto map = defaults.dictionary(key(name));
    if (!map)
        return std::nullopt;
    if (map->isEmpty())
        return Recorded{};
    const auto code = field(*map, keyCodeField);
    const auto modifiers = field(*map, modifiersField);
    if (map->size() != 2 || !code || !modifiers || *code > highestKeyCode || (*modifiers & ~modifierBits))
        return std::nullopt;
    return Recorded{HotkeyCombo{*code, *modifiers}};
}

void write(PreferenceStore& defaults, ShortcutRegistry::Name name, const std::optional<HotkeyCombo>& combo)
{
    QVariantMap map;
    if (combo) {
        map.insert(keyCodeField, qlonglong(combo->carbonKeyCode));
        map.insert(modifiersField, qlonglong(combo->carbonModifiers));
    }
    defaults.setDictionary(key(name), map);
}

std::optional<HotkeyCombo> current(const PreferenceStore& defaults, ShortcutRegistry::Name name,
                                   const HotkeyCombo& fallback)
{
    // A removed shortcut reads as a Recorded without a combo, so it returns nothing here instead
    // of bringing the fallback back.
    if (const auto recorded = read(defaults, name))
        return recorded->combo;
    return fallback;
}

} // namespace mendra::ShortcutStore
