/*
 * Maps the system's layout type to a keyboard family, and a family to the code of its section key.
 */
#include "triggers/KeyTrigger.h"

namespace mendra::KeyTrigger {

KeyboardFamily family(quint32 layoutType)
{
    switch (layoutType) {
    case carbonISO:
        return KeyboardFamily::iso;
    case carbonJIS:
        return KeyboardFamily::jis;
    default:
        return KeyboardFamily::ansi;
    }
}

quint16 keyCode(KeyboardFamily family)
{
    return sectionKeyCode(family);
}

} // namespace mendra::KeyTrigger
