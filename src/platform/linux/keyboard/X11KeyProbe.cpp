/*
 * Reports key presses, modifier changes and clicks from anywhere on the desktop to the setup's
 * handlers, and keeps the presses they claim from the setup window. Each raw change from the watch
 * ends in a handler call, and a claimed key-down leaves its code and server time behind. The event
 * filter on the setup window compares its own key events with that claim. Starting reads the
 * layout family that all key translation here uses, so a changed layout takes effect only after a
 * stop and a new start.
 */
#include "keyboard/X11KeyProbe.h"

#include "keyboard/X11KeyboardLayout.h"
#include "session/X11Connection.h"

#include <QKeyEvent>

namespace mendra {

namespace {
// X's BadAccess (X11/X.h, whose macros would spoil QEvent's names here): another client holds the grab.
constexpr unsigned char badAccess = 10;
} // namespace

X11KeyProbe::X11KeyProbe(std::function<QWindow*()> window, std::function<KeyboardFamily()> layout, Logger log)
    : window_(std::move(window)), layout_(std::move(layout)), log_(log)
{
    watch_.onChange = [this](const X11KeyWatch::Change& change) { changed(change); };
}

X11KeyProbe::~X11KeyProbe()
{
    stop();
}

bool X11KeyProbe::start(Handlers handlers)
{
    // Taken even when the probe already runs: a second start only swaps the handlers and leaves
    // the watch, filter and family as they are.
    handlers_ = std::move(handlers);
    if (running_)
        return true;
    family_ = layout_();
    watch_.setLayout(family_);
    QString whyNot;
    if (!watch_.listen(&whyNot)) {
        log_.error(QStringLiteral("setup: cannot listen to the keyboard: ") + whyNot);
        return false;
    }
    // May be null: the probe then listens all the same, with no window to keep keys from.
    filtered_ = window_();
    if (filtered_)
        filtered_->installEventFilter(this);
    claimedPress_.reset();
    keptFromWindow_ = ClaimedKey();
    running_ = true;
    return true;
}

void X11KeyProbe::stop()
{
    // Null when the window has been destroyed meanwhile, so there is no filter left to remove.
    if (filtered_)
        filtered_->removeEventFilter(this);
    filtered_.clear();
    watch_.close();
    running_ = false;
}

bool X11KeyProbe::desktopHolds(quint16 code)
{
    const auto connection = X11Connection::open();
    if (!connection)
        return false;
    // One held position is enough for true. A refusal for another reason than BadAccess does not
    // count as held.
    for (const XKeyCode key : X11KeyCodes::xKeyCodes(VirtualKeyCode(code), family_)) {
        const std::optional<unsigned char> refused = connection->grabKey(key, 0, false);
        if (!refused)
            connection->ungrabKey(key, 0);
        else if (*refused == badAccess)
            return true;
    }
    return false;
}

bool X11KeyProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (!running_ || watched != filtered_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const auto code = X11KeyCodes::virtualKeyCode(XKeyCode(static_cast<quint8>(key->nativeScanCode())), family_);
    if (!code)
        return false;
    if (event->type() == QEvent::KeyRelease)
        return !key->isAutoRepeat() && keptFromWindow_.up(code->value);
    // The raw event of this press is read first when it has come: the server sends both at once.
    if (X11Connection* connection = watch_.connection())
        connection->drain();
    // Draining can run the handlers, and one of them may stop the probe, so running_ is tested
    // again. Code and time must both match: a claim of code 50 at 1000 ms keeps the window's press
    // of 50 at 1000, not a later one at 1400.
    const bool claimed = running_ && claimedPress_ && claimedPress_->code == code->value
        && claimedPress_->serverMs == quint32(key->timestamp());
    keptFromWindow_.down(code->value, claimed);
    return claimed;
}

void X11KeyProbe::changed(const X11KeyWatch::Change& change)
{
    switch (change.type) {
    case X11KeyWatch::Change::Type::flags:
        handlers_.onFlags(change.code, change.flags, keyboardType(change.source), change.t);
        return;
    case X11KeyWatch::Change::Type::keyDown: {
        // A key without a place among the virtual key codes is no trigger (the watch reports it as 0).
        if (!X11KeyCodes::virtualKeyCode(change.key, family_)) {
            handlers_.onInterrupt();
            return;
        }
        X11Connection* connection = watch_.connection();
        const std::optional<QString> typed =
            connection ? X11KeyboardLayout::typedText(connection->x11Display(), change.key) : std::nullopt;
        // Raw events carry no repeats.
        if (handlers_.onKeyDown(change.code, change.flags, false, typed, keyboardType(change.source)))
            claimedPress_ = Press{change.code, change.serverMs};
        return;
    }
    case X11KeyWatch::Change::Type::mouseDown:
        handlers_.onInterrupt();
        return;
    case X11KeyWatch::Change::Type::keyUp:
        return;
    }
}

qint16 X11KeyProbe::keyboardType(int source)
{
    // Remembered per source for the life of the probe, across stop and start.
    const auto known = keyboardTypes_.constFind(source);
    if (known != keyboardTypes_.constEnd())
        return *known;
    // Apple's by the session's keyboard model, else by the name of the keyboard the key came from.
    KeyboardKind kind = KeyboardKind::other;
    if (X11Connection* connection = watch_.connection()) {
        kind = X11KeyboardLayout::modelKind(connection->x11Display());
        // An Apple session model decides for every source; the device's name is asked only
        // otherwise, and an unknown one counts as other.
        if (kind != KeyboardKind::apple)
            kind = X11KeyboardLayout::deviceKind(connection->display(), source).value_or(KeyboardKind::other);
    }
    const qint16 type = X11KeyboardLayout::keyboardType(kind);
    keyboardTypes_.insert(source, type);
    return type;
}

} // namespace mendra
