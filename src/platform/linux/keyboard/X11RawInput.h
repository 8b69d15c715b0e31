#pragma once
#include "keyboard/X11KeyCodes.h"

#include <QString>
#include <QtGlobal>

#include <optional>

typedef union _XEvent XEvent;

namespace mendra {

class X11Connection;

// One keyboard or pointer event of a listening connection: raw device events seen on the root window whatever
// window has the focus or a grab (of another connection: the server sends none to the client that holds the
// keyboard).
struct X11InputEvent {
    enum class Kind { keyPress, keyRelease, buttonPress };
    Kind kind = Kind::keyPress;
    XKeyCode key{0};
    int button = 0;
    quint32 time = 0; // server milliseconds
    int source = 0;   // the device it came from
    bool operator==(const X11InputEvent&) const = default;
};

// Listening to the keyboard through XInput 2 raw events. They carry no autorepeats and come from every device,
// XTest included.
namespace X11RawInput {

// Needs XInput 2.2. Selects raw key presses and releases and raw button presses of the master devices on the root
// window. The extension's opcode, or nothing with the reason.
std::optional<int> select(X11Connection& connection, QString* whyNot = nullptr);

// The input event in an X event of that connection; nothing for anything else.
std::optional<X11InputEvent> decode(X11Connection& connection, int opcode, XEvent& event);

} // namespace X11RawInput
} // namespace mendra
