/*
 * Maps trigger modes and modifiers to their stored words and back, names keys for the user and
 * ranks the suggested triggers. Naming is layered: instruction() puts the gesture before
 * keySpoken(), which adds a glyph to keyWords() for Apple modifier keys and otherwise uses
 * keyName(). The code keeps no mutable state, so each result depends on the arguments and the spec
 * alone.
 */
#include "triggers/Trigger.h"

#include "triggers/KeyNames.h"
#include "triggers/TriggerRecorder.h"

#include <QHashFunctions>

namespace mendra {

namespace {

// Finds the case by producing each one's word through rawValue(), so the stored words are spelled
// in one place for both directions. The match is exact and case-sensitive: "double" gives
// doubleTap, "Double" gives nothing.
template <typename Enum, size_t N>
std::optional<Enum> caseWithRawValue(const std::array<Enum, N>& cases, const QString& raw)
{
    for (const Enum value : cases)
        if (rawValue(value) == raw)
            return value;
    return std::nullopt;
}

} // namespace

QString rawValue(TriggerMode mode)
{
    // Without a default label a compiler can warn when a new mode has no word. Changing a word
    // here makes values stored under the old one unreadable.
    switch (mode) {
    case TriggerMode::tap:
        return QStringLiteral("tap");
    case TriggerMode::doubleTap:
        return QStringLiteral("double");
    case TriggerMode::press:
        return QStringLiteral("press");
    }
    return {};
}

std::optional<TriggerMode> triggerModeFromRaw(const QString& raw)
{
    return caseWithRawValue(allTriggerModes, raw);
}

QString rawValue(TapModifier modifier)
{
    switch (modifier) {
    case TapModifier::option:
        return QStringLiteral("option");
    case TapModifier::command:
        return QStringLiteral("command");
    }
    return {};
}

std::optional<TapModifier> tapModifierFromRaw(const QString& raw)
{
    return caseWithRawValue(allTapModifiers, raw);
}

KeyboardKind classifyKeyboard(qint16 kbdType)
{
    for (const qint16 generic : genericKeyboardTypes)
        if (generic == kbdType)
            return KeyboardKind::other;
    return KeyboardKind::apple;
}

quint16 sectionKeyCode(KeyboardFamily family)
{
    // JIS goes with ANSI: ISO gets 10, the other two families get 50.
    return family == KeyboardFamily::iso ? 10 : 50;
}

QString sectionKeyName(KeyboardFamily family)
{
    return family == KeyboardFamily::iso ? QStringLiteral("\u00A7") : QStringLiteral("`");
}

KeyboardLayout::KeyboardLayout(KeyboardFamily family) : family(family), sectionName(sectionKeyName(family)) {}

KeyboardLayout::KeyboardLayout(KeyboardFamily family, const std::optional<QString>& typed)
    : family(family), sectionName(KeyNames::display(sectionKeyCode(family), typed, sectionKeyName(family)))
{
}

namespace {

// The modifier keys that carry an Apple glyph, and what each keyboard kind calls them.
struct NamedModifier {
    quint16 code;
    const char16_t* side;
    const char16_t* appleWord; // Command, Option, Control
    const char16_t* glyph;     // ⌘, ⌥, ⌃
    const char16_t* pcName;    // the name on a PC-style keyboard
};

// Shift, Caps Lock and fn are not listed; plainKeyName() names them alike on both keyboard kinds.
constexpr std::array<NamedModifier, 6> namedModifiers{{
    {TriggerKeys::rightCommand, u"right", u"Command", u"\u2318", u"right Windows key"},
    {TriggerKeys::leftCommand, u"left", u"Command", u"\u2318", u"left Windows key"},
    {TriggerKeys::leftOption, u"left", u"Option", u"\u2325", u"left Alt"},
    {TriggerKeys::leftControl, u"left", u"Control", u"\u2303", u"left Ctrl"},
    {TriggerKeys::rightOption, u"right", u"Option", u"\u2325", u"right Alt"},
    {TriggerKeys::rightControl, u"right", u"Control", u"\u2303", u"right Ctrl"},
}};

// The pointer refers to the constant table, so it stays valid and must not be freed; null means
// the key has no entry.
const NamedModifier* namedModifier(quint16 code)
{
    for (const auto& key : namedModifiers)
        if (key.code == code)
            return &key;
    return nullptr;
}

QString str(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Apple keyboards name these two by their function-key role, PC keyboards by the key's print.
std::optional<QString> pcOnlyName(quint16 code)
{
    // Pause and f15 share code 113, so the caller asks here just for PC-style keyboards; on an
    // Apple keyboard the code goes on to plainKeyName().
    switch (code) {
    case TriggerKeys::printScreen:
        return QStringLiteral("PrintScr");
    case TriggerKeys::pause:
        return QStringLiteral("Pause");
    default:
        return std::nullopt;
    }
}

QString plainKeyName(quint16 code)
{
    switch (code) {
    case TriggerKeys::leftShift:
        return QStringLiteral("left Shift");
    case TriggerKeys::rightShift:
        return QStringLiteral("right Shift");
    case TriggerKeys::capsLock:
        return QStringLiteral("Caps Lock");
    case TriggerKeys::fn:
        return QStringLiteral("fn");
    default:
        return KeyNames::display(code);
    }
}

QString modeWord(TriggerMode mode)
{
    return modeVerb(mode) + u' ';
}

} // namespace

bool TriggerSpec::isSection() const
{
    // The gesture counts as well as the code: a tap on a section code is not a section press.
    return mode == TriggerMode::press && TriggerRecorder::sectionCodes.contains(code);
}

bool TriggerSpec::sameKey(const std::optional<TriggerSpec>& other) const
{
    if (!other)
        return false;
    // Plain equality tells {10, press} from {50, press}, so the second test is what makes a
    // section press chosen on an ISO board match one from an ANSI board.
    return *this == *other || (isSection() && other->isSection());
}

QString TriggerSpec::keyName(KeyboardKind kind, const KeyboardLayout& layout) const
{
    // The section test comes first so that the active layout names the key; further down, its code
    // would be looked up without the layout.
    if (isSection())
        return layout.sectionName;
    if (const auto* key = namedModifier(code))
        return kind == KeyboardKind::apple ? str(key->side) + u' ' + str(key->glyph) : str(key->pcName);
    if (kind == KeyboardKind::other)
        if (auto name = pcOnlyName(code))
            return *name;
    return plainKeyName(code);
}

QString TriggerSpec::keyWords(KeyboardKind kind, const KeyboardLayout& layout) const
{
    if (kind == KeyboardKind::apple)
        if (const auto* key = namedModifier(code))
            return str(key->side) + u' ' + str(key->appleWord);
    return keyName(kind, layout);
}

QString TriggerSpec::keySpoken(KeyboardKind kind, const KeyboardLayout& layout) const
{
    // For right Option this gives "right Option (⌥)" on an Apple keyboard, while a PC-style one
    // falls through to "right Alt".
    if (kind == KeyboardKind::apple)
        if (const auto* key = namedModifier(code))
            return keyWords(kind, layout) + QStringLiteral(" (") + str(key->glyph) + u')';
    return keyName(kind, layout);
}

QString modeVerb(TriggerMode mode)
{
    switch (mode) {
    case TriggerMode::tap:
        return QStringLiteral("tap");
    case TriggerMode::doubleTap:
        return QStringLiteral("double-tap");
    case TriggerMode::press:
        return QStringLiteral("press");
    }
    return {};
}

QString TriggerSpec::instruction(KeyboardKind kind, const KeyboardLayout& layout) const
{
    return modeWord(mode) + keySpoken(kind, layout);
}

size_t qHash(const TriggerSpec& spec, size_t seed) noexcept
{
    // Covers both fields that == compares, so equal specs hash alike. Two section presses with
    // different codes may match in sameKey() but remain separate entries in a hash container.
    return qHashMulti(seed, spec.code, static_cast<int>(spec.mode));
}

namespace TriggerShortlist {

// List order is the ranking. The section press comes third on an Apple keyboard and fifth on a
// PC-style one, and f18Seen has an effect on the Apple list alone.
QList<TriggerSpec> ranked(KeyboardKind kind, bool f18Seen, bool section)
{
    QList<TriggerSpec> specs;
    if (kind == KeyboardKind::apple) {
        specs = {TriggerSpec::rightOption(), {TriggerKeys::rightCommand, TriggerMode::tap}};
        if (section)
            specs.append(TriggerSpec::section());
        if (f18Seen)
            specs.append({79, TriggerMode::press});
        return specs;
    }
    specs = {
        TriggerSpec::rightOption(),
        {TriggerKeys::rightControl, TriggerMode::doubleTap},
        {TriggerKeys::pause, TriggerMode::press},
        {TriggerKeys::printScreen, TriggerMode::press},
    };
    if (section)
        specs.append(TriggerSpec::section());
    return specs;
}

} // namespace TriggerShortlist
} // namespace mendra
