#pragma once
#include "keyboard/X11KeyCodes.h"

#include "triggers/Trigger.h"

#include <QString>

#include <optional>

typedef struct _XDisplay Display;

namespace mendra {

class X11Display;

// The layout family of the keyboard, from the keyboard model the X server was configured with. The model often
// says less than the physical board, and there is one model for all keyboards of the session.
namespace X11KeyboardLayout {

// pc102, pc105 and Apple's ISO model are ISO; jp106 and Apple's JIS model are JIS; every other model is ANSI.
KeyboardFamily familyOfModel(const QString& model);
KeyboardFamily family(const X11Display& display);
// Opens a connection of its own; ANSI without a display.
KeyboardFamily currentFamily();

// What the active layout (the locked group) types on the section key, the key left of 1, without modifiers: a
// character, or a dead key's accent ("^" for the dead circumflex of a German layout). Nothing when the key types
// no printable text there or the keymap cannot be read.
std::optional<QString> sectionKeyText(const X11Display& display);
// What `key` types now, in the active group with the modifiers in force (Shift, Caps Lock, Num Lock, the third
// level): a character, or a dead key's accent. Control and Alt change nothing here: a letter typed with them is
// still a letter. Nothing for keys that type no printable text, or when the keymap cannot be read.
std::optional<QString> typedText(const X11Display& display, XKeyCode key);
// The family, with the section key named as the active layout types it.
KeyboardLayout layout(const X11Display& display);
// The text a keysym types, by itself: its character, a dead key's spacing accent; nothing for keys without one.
std::optional<QString> keysymText(unsigned long keysym);

// Apple's keyboards: the session's keyboard model is one of Apple's ("macintosh", "applealu_ansi", ...), or the
// keyboard a key came from is named for Apple. Every other keyboard is a PC keyboard.
KeyboardKind kindOfModel(const QString& model);
KeyboardKind kindOfDeviceName(const QString& name);
// The keyboard of the session's model.
KeyboardKind modelKind(const X11Display& display);
// The session's keyboard: Apple's when its model is, or when an Apple keyboard is plugged in.
KeyboardKind kind(const X11Display& display);
// The keyboard of XInput device `device`; nothing when it cannot be asked.
std::optional<KeyboardKind> deviceKind(Display* display, int device);
// The keyboard type a key event reports for a keyboard of this kind: a generic PC type, or an Apple one.
qint16 keyboardType(KeyboardKind kind);

} // namespace X11KeyboardLayout
} // namespace mendra
