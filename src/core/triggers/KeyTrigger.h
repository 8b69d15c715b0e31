#pragma once
#include "triggers/Trigger.h"

#include <QtGlobal>

namespace mendra {

// Key codes and layout rules of the press triggers.
namespace KeyTrigger {

inline constexpr quint16 isoSectionKeyCode = 10;
// The grave accent key, where ANSI and JIS boards have what ISO boards call the section key.
inline constexpr quint16 ansiGraveKeyCode = 50;
// F18 may stand in for the section key.
inline constexpr quint16 f18KeyCode = 79;
// Shift, Control, Option, Command and fn.
inline constexpr EventFlags modifierMask = TriggerKeys::allAnyBits;

constexpr quint32 fourCharCode(const char (&text)[5])
{
    return (quint32(quint8(text[0])) << 24) | (quint32(quint8(text[1])) << 16) | (quint32(quint8(text[2])) << 8)
        | quint32(quint8(text[3]));
}
// Layout types of the keyboard as the system reports them.
inline constexpr quint32 carbonISO = fourCharCode("ISO ");
inline constexpr quint32 carbonJIS = fourCharCode("JIS ");

// ISO and JIS by their layout type; everything else, unknown types included, is ANSI.
KeyboardFamily family(quint32 layoutType);
// The section key's code on that family.
quint16 keyCode(KeyboardFamily family);

} // namespace KeyTrigger
} // namespace mendra
