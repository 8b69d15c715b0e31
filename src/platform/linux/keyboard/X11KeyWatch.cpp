#include "keyboard/X11KeyWatch.h"

#include "keyboard/SyntheticKeyLedger.h"
#include "session/X11Connection.h"

namespace mendra {

namespace {

// Wheel steps come as buttons 4 to 7; they are no clicks.
bool isClick(int button)
{
    return button < 4 || button > 7;
}

} // namespace

X11KeyWatch::X11KeyWatch(SyntheticKeyLedger* ledger) : ledger_(ledger) {}

X11KeyWatch::~X11KeyWatch()
{
    connection_.reset();
}

bool X11KeyWatch::listen(QString* whyNot)
{
    if (connection_)
        return true;
    auto connection = X11Connection::open(whyNot);
    const std::optional<int> opcode = connection ? X11RawInput::select(*connection, whyNot) : std::nullopt;
    if (!opcode) {
        closeConnection(std::move(connection));
        return false;
    }
    opcode_ = *opcode;
    // A key already down when listening starts still counts, for the flags and for its release.
    held_.reset(connection->keymap(), connection->capsLocked());
    connection->setEventHandler([this](XEvent& event) { receive(event); });
    connection_ = std::move(connection);
    return true;
}

void X11KeyWatch::close()
{
    closeConnection(std::move(connection_));
}

void X11KeyWatch::receive(XEvent& xevent)
{
    if (!connection_)
        return;
    const auto input = X11RawInput::decode(*connection_, opcode_, xevent);
    if (!input)
        return;
    const double at = clock_.seconds(input->time, std::chrono::steady_clock::now());
    switch (input->kind) {
    case X11InputEvent::Kind::keyPress:
    case X11InputEvent::Kind::keyRelease:
        keyChanged(*input, at);
        return;
    case X11InputEvent::Kind::buttonPress:
        if (isClick(input->button) && onChange)
            onChange({Change::Type::mouseDown, at, 0, 0, input->source, XKeyCode(0), input->time});
        return;
    }
}

void X11KeyWatch::keyChanged(const X11InputEvent& input, double at)
{
    const XKeyCode key = input.key;
    const bool pressed = input.kind == X11InputEvent::Kind::keyPress;
    // Only a change counts: the state read when listening began may be ahead of the events still to come.
    if (!(pressed ? held_.press(key) : held_.release(key)))
        return;
    // Our own stroke: the key is held or released all the same.
    if (ledger_ && ledger_->claim(key.value, pressed))
        return;
    const auto code = X11KeyCodes::virtualKeyCode(key, layout_);
    const bool capsLock = code && code->value == TriggerKeys::capsLock;
    // Caps Lock changes the flags when it locks or unlocks, on its press.
    if (capsLock && !pressed)
        return;
    if (capsLock)
        held_.setCapsLocked(!held_.capsLocked());
    const bool modifier = code && TriggerKeys::modifierBits(code->value);

    Change change;
    change.t = at;
    change.code = code ? code->value : 0;
    change.flags = held_.flags();
    change.source = input.source;
    change.key = key;
    change.serverMs = input.time;
    if (modifier || capsLock)
        change.type = Change::Type::flags;
    else
        change.type = pressed ? Change::Type::keyDown : Change::Type::keyUp;
    if (onChange)
        onChange(change);
}

} // namespace mendra
