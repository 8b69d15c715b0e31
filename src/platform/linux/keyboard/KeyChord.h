#pragma once
#include <QList>
#include <QtGlobal>

namespace mendra {

// The key events of a synthetic chord. On this desktop the command modifier of select all, copy and paste is
// Control; key codes are X key codes.
namespace KeyChord {

struct Event {
    quint8 key = 0;
    bool down = false;
    bool command = false; // the chord's modifier is down during this event

    bool operator==(const Event&) const = default;
};

// Modifier down, key down, key up (each with the modifier held), modifier up (without it).
QList<Event> command(quint8 key, quint8 modifierKey);

} // namespace KeyChord
} // namespace mendra
