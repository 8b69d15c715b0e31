#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace mendra {

// The gesture that fires a key trigger. Stored as "tap", "double", "press".
enum class TriggerMode { tap, doubleTap, press };

inline constexpr std::array<TriggerMode, 3> allTriggerModes{TriggerMode::tap, TriggerMode::doubleTap,
                                                             TriggerMode::press};
QString rawValue(TriggerMode mode);
// Nothing for any other string; note that "doubleTap" is not a stored word.
std::optional<TriggerMode> triggerModeFromRaw(const QString& raw);
// The gesture as the user is told to do it: "tap", "double-tap", "press".
QString modeVerb(TriggerMode mode);

// Chooses key names and glyphs: an Apple keyboard or a PC-style one.
enum class KeyboardKind { apple, other };

inline constexpr std::array<qint16, 3> genericKeyboardTypes{40, 41, 42};
// The generic PC-style keyboard types are `other`; every other type, known or not, counts as an Apple keyboard.
KeyboardKind classifyKeyboard(qint16 kbdType);

// The layout family of the current keyboard.
enum class KeyboardFamily { ansi, iso, jis };

// The section key sits where ISO boards have "§"; ANSI and JIS boards have the grave accent there.
quint16 sectionKeyCode(KeyboardFamily family);
QString sectionKeyName(KeyboardFamily family);

// The keyboard's layout as key names need it: its family, and the name of the section key (the key left of 1),
// which is what the active layout types on that key ("`" on a US layout, "^" on a German one, "§" on a Swiss
// one). From the family alone, the key is named as the family's boards print it.
struct KeyboardLayout {
    KeyboardLayout(KeyboardFamily family = KeyboardFamily::ansi); // NOLINT: a family is a layout named as printed
    // `typed`: what the active layout types on the section key; nothing, or no printable text, names the key as
    // the family's boards print it.
    KeyboardLayout(KeyboardFamily family, const std::optional<QString>& typed);

    KeyboardFamily family;
    QString sectionName;

    bool operator==(const KeyboardLayout&) const = default;
};

// The modifier whose double tap fires the fix. Stored as "option", "command".
enum class TapModifier { option, command };

inline constexpr std::array<TapModifier, 2> allTapModifiers{TapModifier::option, TapModifier::command};
QString rawValue(TapModifier modifier);
std::optional<TapModifier> tapModifierFromRaw(const QString& raw);

// The modifier flags word of a key event.
using EventFlags = quint64;

// Virtual key codes known by name, and the flag bits of the modifier keys.
namespace TriggerKeys {

inline constexpr quint16 rightOption = 61;
inline constexpr quint16 leftOption = 58;
inline constexpr quint16 rightCommand = 54;
inline constexpr quint16 leftCommand = 55;
inline constexpr quint16 rightControl = 62;
inline constexpr quint16 leftControl = 59;
inline constexpr quint16 rightShift = 60;
inline constexpr quint16 leftShift = 56;
inline constexpr quint16 capsLock = 57;
inline constexpr quint16 fn = 63;
inline constexpr quint16 pause = 113;
inline constexpr quint16 printScreen = 105;
inline constexpr quint16 f14 = 107;
inline constexpr quint16 f15 = 113; // the same key as Pause

// Device-independent flag bits: set while either key of the modifier is down.
inline constexpr EventFlags shiftBit = 0x20000;
inline constexpr EventFlags controlBit = 0x40000;
inline constexpr EventFlags optionBit = 0x80000;
inline constexpr EventFlags commandBit = 0x100000;
inline constexpr EventFlags fnBit = 0x800000;

struct ModifierBits {
    EventFlags any;  // the device-independent bit of the modifier
    EventFlags side; // the device-dependent bit of this one physical key
    bool operator==(const ModifierBits&) const = default;
};

struct ModifierKey {
    quint16 code;
    ModifierBits bits;
};

// Caps Lock is deliberately absent: it is no modifier for the detectors.
inline constexpr std::array<ModifierKey, 9> modifierKeys{{
    {rightOption, {optionBit, 0x40}},
    {leftOption, {optionBit, 0x20}},
    {rightCommand, {commandBit, 0x10}},
    {leftCommand, {commandBit, 0x8}},
    {rightControl, {controlBit, 0x2000}},
    {leftControl, {controlBit, 0x1}},
    {rightShift, {shiftBit, 0x4}},
    {leftShift, {shiftBit, 0x2}},
    {fn, {fnBit, fnBit}},
}};

constexpr std::optional<ModifierBits> modifierBits(quint16 code)
{
    for (const auto& key : modifierKeys)
        if (key.code == code)
            return key.bits;
    return std::nullopt;
}

namespace detail {
constexpr EventFlags sideUnion()
{
    EventFlags all = 0;
    for (const auto& key : modifierKeys)
        if (key.code != fn)
            all |= key.bits.side;
    return all;
}
constexpr EventFlags anyUnion()
{
    EventFlags all = 0;
    for (const auto& key : modifierKeys)
        all |= key.bits.any;
    return all;
}
} // namespace detail

// Every side bit of the eight left and right keys, and every device-independent modifier bit (with fn).
inline constexpr EventFlags allSideBits = detail::sideUnion();
inline constexpr EventFlags allAnyBits = detail::anyUnion();
static_assert(allSideBits == 0x207F);
static_assert(allAnyBits == 0x9E0000);
// Shift, Control, Option and Command: the modifiers that make a key press a shortcut. fn is not one of them.
inline constexpr EventFlags shortcutBits = allAnyBits & ~fnBit;
static_assert(shortcutBits == 0x1E0000);

} // namespace TriggerKeys

// A key trigger: which key, and which gesture on it.
struct TriggerSpec {
    quint16 code = TriggerKeys::rightOption;
    TriggerMode mode = TriggerMode::tap;

    bool operator==(const TriggerSpec&) const = default;

    // The default trigger: a solo tap of right Option.
    static constexpr TriggerSpec rightOption() { return {TriggerKeys::rightOption, TriggerMode::tap}; }
    static constexpr TriggerSpec section() { return {10, TriggerMode::press}; }

    bool isModifier() const { return TriggerKeys::modifierBits(code).has_value(); }
    // A press of the section key; its ISO and ANSI codes count as one key.
    bool isSection() const;
    // Absent never matches; otherwise equal specs, or two section presses.
    bool sameKey(const std::optional<TriggerSpec>& other) const;

    // The key as shown on a keycap or in a sentence. A section press is named by `layout`; without one, "§", as
    // Apple prints it.
    QString keyName(KeyboardKind kind, const KeyboardLayout& layout = KeyboardFamily::iso) const;
    // Apple modifier keys spelled out ("right Option") on an Apple keyboard, else the key name.
    QString keyWords(KeyboardKind kind, const KeyboardLayout& layout = KeyboardFamily::iso) const;
    // As keyWords, with the glyph in brackets after the Apple modifier keys: "right Option (⌥)".
    QString keySpoken(KeyboardKind kind, const KeyboardLayout& layout = KeyboardFamily::iso) const;
    // The action phrase shown to the user: "tap right Option (⌥)", "double-tap right Ctrl", "press §".
    QString instruction(KeyboardKind kind, const KeyboardLayout& layout = KeyboardFamily::iso) const;
};

size_t qHash(const TriggerSpec& spec, size_t seed = 0) noexcept;

// The triggers that setup suggests, best first.
namespace TriggerShortlist {
QList<TriggerSpec> ranked(KeyboardKind kind, bool f18Seen, bool section);
} // namespace TriggerShortlist

} // namespace mendra

template <>
struct std::hash<mendra::TriggerSpec> {
    size_t operator()(const mendra::TriggerSpec& spec) const noexcept { return mendra::qHash(spec); }
};
