/*
 * Types a select-all, copy, paste or right-arrow stroke into the focused window through XTest. The
 * whole list of events is composed before the first is sent, so a missing key code stops the
 * stroke before it begins. The list starts by releasing the modifiers the user holds. Each event
 * is entered in the ledger, if there is one, before it goes to the server.
 */
#include "keyboard/XTestKeyStroker.h"

#include "capture/RouteTables.h"
#include "keyboard/SyntheticKeyLedger.h"
#include "session/EventTurns.h"
#include "session/FrontApplication.h"
#include "session/X11Display.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace mendra {

namespace {

// Key codes of the PC keyboard under the evdev driver, for a map without the Latin key.
constexpr quint8 pcA = 38;
constexpr quint8 pcC = 54;
constexpr quint8 pcV = 55;
constexpr quint8 pcRight = 114;
constexpr quint8 pcControl = 37;

} // namespace

XTestKeyStroker::XTestKeyStroker(const X11Display* display, SyntheticKeyLedger* ledger, EventTurns* turns,
                                 const FrontApplication* front)
    : display_(display), ledger_(ledger), turns_(turns), front_(front)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // False for a null display as well. The helpers below use display_ unchecked and depend on
    // events testing this flag first.
    available_ = display_ && XTestQueryExtension(display_->get(), &eventBase, &errorBase, &major, &minor);
}

// A layout with no Latin letters, such as a purely Cyrillic one, has no key for XK_a, so Xlib
// returns 0 and the fixed code 38 is used, provided it lies within the server's key code range.
std::optional<quint8> XTestKeyStroker::keyCode(unsigned long keysym, quint8 fallback) const
{
    int low = 0;
    int high = 0;
    XDisplayKeycodes(display_->get(), &low, &high);
    const KeyCode found = XKeysymToKeycode(display_->get(), keysym);
    if (found != 0)
        return quint8(found);
    if (fallback >= low && fallback <= high)
        return fallback;
    return std::nullopt;
}

QList<quint8> XTestKeyStroker::heldModifierKeys() const
{
    Display* dpy = display_->get();
    char keys[32] = {};
    XQueryKeymap(dpy, keys);
    XModifierKeymap* map = XGetModifierMapping(dpy);
    if (!map)
        return {};
    // Caps Lock and Num Lock are states, not held modifiers.
    const KeyCode numLock = XKeysymToKeycode(dpy, XK_Num_Lock);
    QList<quint8> held;
    for (int modifier = 0; modifier < 8; ++modifier) {
        if (modifier == LockMapIndex)
            continue;
        // The map is eight rows of max_keypermod codes, with unused places set to 0. With four per
        // row, Control, index 2, starts at entry 8.
        const KeyCode* row = map->modifiermap + modifier * map->max_keypermod;
        bool numLockRow = false;
        // Lock has a fixed row, but Num Lock may sit in another one on each setup, so its row is
        // found by its key and then skipped whole.
        for (int i = 0; i < map->max_keypermod; ++i)
            numLockRow = numLockRow || (numLock != 0 && row[i] == numLock);
        if (numLockRow)
            continue;
        for (int i = 0; i < map->max_keypermod; ++i) {
            const KeyCode code = row[i];
            // The server's key state has one bit per key code: code 37 is bit 5 of byte 4. A key
            // may be listed under two modifiers, and the last test keeps it from being released
            // twice.
            if (code != 0 && (keys[code / 8] >> (code % 8)) & 1 && !held.contains(quint8(code)))
                held.append(quint8(code));
        }
    }
    XFreeModifiermap(map);
    return held;
}

std::optional<QList<KeyChord::Event>> XTestKeyStroker::events(BoxKey key) const
{
    if (!available_)
        return std::nullopt;
    QList<KeyChord::Event> events;
    // Releases come first, so that a Shift still held does not turn Ctrl+C into Ctrl+Shift+C.
    for (quint8 code : heldModifierKeys())
        events.append({code, false, false});
    if (key == BoxKey::rightArrow) {
        const auto right = keyCode(XK_Right, pcRight);
        if (!right)
            return std::nullopt;
        events.append({{*right, true, false}, {*right, false, false}});
        return events;
    }
    const auto control = keyCode(XK_Control_L, pcControl);
    std::optional<quint8> letter;
    switch (key) {
    case BoxKey::selectAll:
        letter = keyCode(XK_a, pcA);
        break;
    case BoxKey::copy:
        letter = keyCode(XK_c, pcC);
        break;
    case BoxKey::paste:
        letter = keyCode(XK_v, pcV);
        break;
    case BoxKey::rightArrow:
        break;
    }
    if (!control || !letter)
        return std::nullopt;
    events.append(KeyChord::command(*letter, *control));
    return events;
}

bool XTestKeyStroker::post(ClearedKey key)
{
    const auto stroke = events(key.key);
    if (!stroke)
        return false;
    // The last word on a terminal, whichever route asked for the key.
    if (front_) {
        if (const auto windowClass = front_->windowClass(); windowClass && RouteTables::isTerminal(*windowClass))
            return false;
    }
    Display* dpy = display_->get();
    if (turns_)
        turns_->next();
    for (const KeyChord::Event& event : *stroke) {
        // Noted before sending, so that the entry is already there when the event comes back to a
        // key watch that asks the same ledger whether the stroke was the program's own.
        if (ledger_)
            ledger_->noted(event.key, event.down);
        if (!XTestFakeKeyEvent(dpy, event.key, event.down ? True : False, CurrentTime))
            return false;
    }
    // Posted once the server has them all, in order.
    XSync(dpy, False);
    return true;
}

} // namespace mendra
