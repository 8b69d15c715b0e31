#pragma once
#include "triggers/Trigger.h"

#include <QString>

namespace mendra {

class X11Display;

// The layout family of the keyboard, from the keyboard model the X server was configured with. The model often
// says less than the physical board, and there is one model for all keyboards of the session.
namespace X11KeyboardLayout {

// pc102, pc105 and Apple's ISO model are ISO; jp106 and Apple's JIS model are JIS; every other model is ANSI.
KeyboardFamily familyOfModel(const QString& model);
KeyboardFamily family(const X11Display& display);
// Apple's models (macintosh, applealu_*, macbook*, ...) are Apple keyboards; every other model is a PC keyboard.
KeyboardKind kindOfModel(const QString& model);
KeyboardKind kind(const X11Display& display);
// Opens a connection of its own; ANSI without a display.
KeyboardFamily currentFamily();

} // namespace X11KeyboardLayout
} // namespace mendra
