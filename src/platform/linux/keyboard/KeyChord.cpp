/*
 * Builds a chord's four events, with the modifier's press and release outermost.
 */
#include "keyboard/KeyChord.h"

namespace mendra::KeyChord {

QList<Event> command(quint8 key, quint8 modifierKey)
{
    return {{modifierKey, true, true}, {key, true, true}, {key, false, true}, {modifierKey, false, false}};
}

} // namespace mendra::KeyChord
