/*
 * Posts a key only after the focus check answers `same`; a moved or unreadable focus returns
 * before any event is posted.
 */
#include "capture/KeyStroker.h"

#include "capture/PasteFocus.h"

namespace mendra {

KeyPress KeyStroker::press(BoxKey key, PasteFocus& focus)
{
    switch (focus.focusCheck()) {
    case FocusCheck::moved:
        return KeyPress::refused;
    case FocusCheck::failed:
        return KeyPress::unchecked;
    case FocusCheck::same:
        break;
    }
    return post(ClearedKey{key}) ? KeyPress::posted : KeyPress::failed;
}

} // namespace mendra
