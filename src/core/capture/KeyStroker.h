#pragma once
#include "capture/BoxKey.h"
#include "capture/ClearedKey.h"
#include "capture/KeyPress.h"

#include <QtGlobal>

namespace mendra {

class PasteFocus;

// The synthetic keyboard. Held by pointer; GUI thread only.
class KeyStroker {
public:
    KeyStroker() = default;
    virtual ~KeyStroker() = default;
    Q_DISABLE_COPY_MOVE(KeyStroker)

    // Posts the whole stroke; true when every event of it was posted.
    virtual bool post(ClearedKey key) = 0;

    // Posts `key` only while `focus` still has the keyboard focus. Not virtual: decorators see the posts.
    KeyPress press(BoxKey key, PasteFocus& focus);
};

} // namespace mendra
