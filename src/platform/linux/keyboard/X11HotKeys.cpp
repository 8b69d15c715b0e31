#include "keyboard/X11HotKeys.h"

#include "keyboard/X11KeyCodes.h"
#include "session/X11Connection.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace mendra {

namespace {

// Shortcut keys sit where the same virtual key sits on any family; a code with several places uses the first.
std::optional<XKeyCode> keyOf(const HotkeyCombo& combo)
{
    if (combo.carbonKeyCode < 0 || combo.carbonKeyCode > 0xFFFF)
        return std::nullopt;
    const QList<XKeyCode> keys =
        X11KeyCodes::xKeyCodes(VirtualKeyCode(static_cast<quint16>(combo.carbonKeyCode)), KeyboardFamily::ansi);
    return keys.isEmpty() ? std::nullopt : std::optional<XKeyCode>(keys.first());
}

HotkeyAvailability availabilityOf(std::optional<unsigned char> error)
{
    if (!error)
        return HotkeyAvailability::free;
    return *error == BadAccess ? HotkeyAvailability::takenByApp : HotkeyAvailability::unknown;
}

constexpr unsigned int shortcutModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

} // namespace

std::unique_ptr<X11HotKeys> X11HotKeys::open(QString* whyNot)
{
    auto connection = X11Connection::open(whyNot);
    if (!connection)
        return nullptr;
    return std::unique_ptr<X11HotKeys>(new X11HotKeys(std::move(connection)));
}

X11HotKeys::X11HotKeys(std::unique_ptr<X11Connection> connection) : connection_(std::move(connection))
{
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(connection_->display(), True, &detectable);
    // A shortcut's press grabs the keyboard for us until its key comes up; the end of that grab is told on the
    // root window, whichever way it ended.
    XSelectInput(connection_->display(), connection_->root(), FocusChangeMask);
    connection_->flush();
    connection_->setEventHandler([this](XEvent& event) { receive(event); });
}

X11HotKeys::~X11HotKeys()
{
    closeConnection(std::move(connection_));
}

HotkeyAvailability X11HotKeys::add(const HotkeyCombo& combo, std::function<void()> onKeyDown)
{
    if (handlers_.contains(combo)) {
        handlers_[combo] = std::move(onKeyDown);
        return HotkeyAvailability::free;
    }
    const auto key = keyOf(combo);
    if (!key)
        return HotkeyAvailability::unknown;
    const HotkeyAvailability availability =
        availabilityOf(connection_->grabKey(*key, X11KeyCodes::x11Modifiers(combo.carbonModifiers), true));
    if (availability == HotkeyAvailability::free)
        handlers_.insert(combo, std::move(onKeyDown));
    return availability;
}

void X11HotKeys::remove(const HotkeyCombo& combo)
{
    if (!handlers_.remove(combo))
        return;
    down_.removeAll(combo);
    if (const auto key = keyOf(combo))
        connection_->ungrabKey(*key, X11KeyCodes::x11Modifiers(combo.carbonModifiers));
}

void X11HotKeys::receive(XEvent& event)
{
    if (event.type == FocusOut && event.xfocus.mode == NotifyUngrab) {
        // The keyboard grab a press began is over: nothing of ours is held any more, even if its release never
        // reached us.
        down_.clear();
        return;
    }
    if (event.type != KeyPress && event.type != KeyRelease)
        return;
    const XKeyCode key(static_cast<quint8>(event.xkey.keycode));
    if (event.type == KeyRelease) {
        // By the key alone: Ctrl and Alt are often let go first, and then the release carries other modifiers.
        down_.removeIf([key](const HotkeyCombo& combo) { return keyOf(combo) == key; });
        return;
    }
    const unsigned int modifiers = event.xkey.state & shortcutModifiers;
    for (auto it = handlers_.cbegin(); it != handlers_.cend(); ++it) {
        const HotkeyCombo& combo = it.key();
        if (keyOf(combo) != key || X11KeyCodes::x11Modifiers(combo.carbonModifiers) != modifiers)
            continue;
        // Held down: its repeats report nothing.
        if (down_.contains(combo))
            return;
        down_.append(combo);
        // A copy: the handler may remove its own shortcut.
        const auto handler = it.value();
        if (handler)
            handler();
        return;
    }
}

TrialGrab tryGrab(const HotkeyCombo& combo)
{
    const auto key = keyOf(combo);
    const auto connection = key ? X11Connection::open() : nullptr;
    if (!connection)
        return {};
    const unsigned int modifiers = X11KeyCodes::x11Modifiers(combo.carbonModifiers);
    const std::optional<unsigned char> error = connection->grabKey(*key, modifiers, true);
    if (!error)
        connection->ungrabKey(*key, modifiers);
    return {availabilityOf(error), error.value_or(0)};
}

} // namespace mendra
