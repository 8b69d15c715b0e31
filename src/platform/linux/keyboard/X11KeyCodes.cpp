#include "keyboard/X11KeyCodes.h"

#include "triggers/HotkeyCombo.h"
#include "triggers/KeyTrigger.h"

namespace mendra::X11KeyCodes {

namespace {

struct Position {
    quint8 x;
    quint16 code;
};

// X keycodes of the evdev keymap (every X server on Linux uses it) and the virtual key code of the key in the same
// place. The section key and its neighbour are left out: they depend on the layout family.
constexpr Position positions[] = {
    {9, 53},    // Escape
    {10, 18},   {11, 19},  {12, 20},  {13, 21},  {14, 23},  {15, 22},  {16, 26},  {17, 28},  {18, 25},
    {19, 29},   // 1 to 0
    {20, 27},   // minus
    {21, 24},   // equal
    {22, 51},   // BackSpace
    {23, 48},   // Tab
    {24, 12},   {25, 13},  {26, 14},  {27, 15},  {28, 17},  {29, 16},  {30, 32},  {31, 34},  {32, 31},
    {33, 35},   // Q to P
    {34, 33},   // [
    {35, 30},   // ]
    {36, 36},   // Return
    {37, 59},   // left Control
    {38, 0},    {39, 1},   {40, 2},   {41, 3},   {42, 5},   {43, 4},   {44, 38},  {45, 40},  {46, 37},
    {47, 41},   // semicolon
    {48, 39},   // apostrophe
    {50, 56},   // left Shift
    {51, 42},   // backslash
    {52, 6},    {53, 7},   {54, 8},   {55, 9},   {56, 11},  {57, 45},  {58, 46},
    {59, 43},   // comma
    {60, 47},   // period
    {61, 44},   // slash
    {62, 60},   // right Shift
    {63, 67},   // keypad *
    {64, 58},   // left Alt
    {65, 49},   // space
    {66, 57},   // Caps Lock
    {67, 122},  {68, 120}, {69, 99},  {70, 118}, {71, 96},  {72, 97},  {73, 98},  {74, 100}, {75, 101},
    {76, 109},  // F1 to F10
    {77, 71},   // Num Lock, where the keypad's Clear key sits
    {78, 107},  // Scroll Lock, where F14 sits
    {79, 89},   {80, 91},  {81, 92},  // keypad 7 8 9
    {82, 78},   // keypad -
    {83, 86},   {84, 87},  {85, 88},  // keypad 4 5 6
    {86, 69},   // keypad +
    {87, 83},   {88, 84},  {89, 85},  {90, 82},  // keypad 1 2 3 0
    {91, 65},   // keypad decimal
    {95, 103},  // F11
    {96, 111},  // F12
    {97, 94},   // the JIS underscore key
    {100, 104}, // Henkan, where the JIS Kana key sits
    {102, 102}, // Muhenkan, where the JIS Eisu key sits
    {103, 95},  // the JIS keypad comma
    {104, 76},  // keypad Enter
    {105, 62},  // right Control
    {106, 75},  // keypad /
    {107, 105}, // Print Screen, where F13 sits
    {108, 61},  // right Alt
    {110, 115}, // Home
    {111, 126}, // Up
    {112, 116}, // Page Up
    {113, 123}, // Left
    {114, 124}, // Right
    {115, 119}, // End
    {116, 125}, // Down
    {117, 121}, // Page Down
    {118, 114}, // Insert, where Help sits
    {119, 117}, // Delete
    {121, 74},  // Mute
    {122, 73},  // Volume Down
    {123, 72},  // Volume Up
    {125, 81},  // keypad =
    {127, 113}, // Pause, where F15 sits
    {130, 104}, // the Kana key of Apple JIS boards
    {131, 102}, // the Eisu key of Apple JIS boards
    {132, 93},  // Yen
    {133, 55},  // left Super
    {134, 54},  // right Super
    {135, 110}, // Menu
    {146, 114}, // Help
    {191, 105}, {192, 107}, {193, 113}, {194, 106}, {195, 64}, {196, 79}, {197, 80}, {198, 90}, // F13 to F20
};

} // namespace

std::optional<VirtualKeyCode> virtualKeyCode(XKeyCode key, KeyboardFamily family)
{
    const bool iso = family == KeyboardFamily::iso;
    if (key == tilde)
        return VirtualKeyCode(iso ? KeyTrigger::isoSectionKeyCode : KeyTrigger::ansiGraveKeyCode);
    if (key == lessGreater)
        return VirtualKeyCode(iso ? KeyTrigger::ansiGraveKeyCode : KeyTrigger::isoSectionKeyCode);
    for (const Position& position : positions)
        if (position.x == key.value)
            return VirtualKeyCode(position.code);
    return std::nullopt;
}

QList<XKeyCode> xKeyCodes(VirtualKeyCode code, KeyboardFamily family)
{
    QList<XKeyCode> keys;
    for (const XKeyCode key : {tilde, lessGreater})
        if (virtualKeyCode(key, family) == code)
            keys.append(key);
    for (const Position& position : positions)
        if (position.code == code.value)
            keys.append(XKeyCode(position.x));
    return keys;
}

unsigned int x11Modifiers(int carbonModifiers)
{
    unsigned int mask = 0;
    if (carbonModifiers & HotkeyCombo::control)
        mask |= controlMask;
    if (carbonModifiers & HotkeyCombo::option)
        mask |= mod1Mask;
    if (carbonModifiers & HotkeyCombo::shift)
        mask |= shiftMask;
    if (carbonModifiers & HotkeyCombo::command)
        mask |= mod4Mask;
    return mask;
}

EventFlags eventFlags(unsigned int state)
{
    EventFlags flags = 0;
    if (state & shiftMask)
        flags |= TriggerKeys::shiftBit;
    if (state & controlMask)
        flags |= TriggerKeys::controlBit;
    if (state & (mod1Mask | mod5Mask))
        flags |= TriggerKeys::optionBit;
    if (state & mod4Mask)
        flags |= TriggerKeys::commandBit;
    return flags;
}

} // namespace mendra::X11KeyCodes
