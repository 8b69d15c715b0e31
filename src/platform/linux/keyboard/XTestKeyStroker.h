#pragma once
#include "capture/KeyStroker.h"
#include "keyboard/KeyChord.h"

#include <optional>

namespace mendra {

class EventTurns;
class FrontApplication;
class SyntheticKeyLedger;
class X11Display;

// Synthetic key strokes through the XTEST extension: select all, copy and paste as Control chords, the right
// arrow alone. XTEST events take the keyboard's real modifier state, so every modifier key the user still
// holds (Shift, Control, Alt, Super, AltGr) is released first and is not pressed again: a chord sent while the
// user holds Alt arrives as Control and the letter only. Keys are found in the current keyboard map, with the
// usual PC key codes where the map lacks a Latin letter. Every event is noted in the ledger before it is
// posted, so the key monitor can tell these strokes from the user's. A stroke posted ends the turn of the event
// loop (see EventTurns): what a box showed before it is read again. Nothing is posted while a terminal's window is
// in front, where Control chords are signals to the job it runs and keys of its shell. GUI thread only.
class XTestKeyStroker final : public KeyStroker {
public:
    // Without a display, or on a server without XTEST, nothing is ever posted. `front` tells the window in front;
    // without it no window is known to be a terminal. The display, the ledger, the turns and the front must
    // outlive the stroker; all but the display may be absent.
    XTestKeyStroker(const X11Display* display, SyntheticKeyLedger* ledger, EventTurns* turns = nullptr,
                    const FrontApplication* front = nullptr);

    bool post(ClearedKey key) override;

    // The events `key` takes now: releases of the modifiers held, then the stroke. Nothing when a key of the
    // stroke has no code.
    std::optional<QList<KeyChord::Event>> events(BoxKey key) const;

private:
    std::optional<quint8> keyCode(unsigned long keysym, quint8 fallback) const;
    QList<quint8> heldModifierKeys() const;

    const X11Display* display_;
    SyntheticKeyLedger* ledger_;
    EventTurns* turns_;
    const FrontApplication* front_;
    bool available_ = false;
};

} // namespace mendra
