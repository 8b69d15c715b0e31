#include "keyboard/X11KeyProbe.h"

#include "keyboard/X11KeyboardLayout.h"
#include "session/X11Connection.h"

#include <QKeyEvent>

namespace mendra {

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
    filtered_ = window_();
    if (filtered_)
        filtered_->installEventFilter(this);
    claimed_ = ClaimedKey();
    running_ = true;
    return true;
}

void X11KeyProbe::stop()
{
    if (filtered_)
        filtered_->removeEventFilter(this);
    filtered_.clear();
    watch_.close();
    running_ = false;
}

bool X11KeyProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (!running_ || watched != filtered_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const auto code = X11KeyCodes::virtualKeyCode(XKeyCode(static_cast<quint8>(key->nativeScanCode())), family_);
    // Modifier keys and Caps Lock come from the raw events, with their side.
    if (!code || TriggerKeys::modifierBits(code->value) || code->value == TriggerKeys::capsLock)
        return false;
    if (event->type() == QEvent::KeyRelease)
        return !key->isAutoRepeat() && claimed_.up(code->value);
    const QString text = key->text();
    const bool claimed = handlers_.onKeyDown(code->value, X11KeyCodes::eventFlags(key->nativeModifiers()),
                                             key->isAutoRepeat(), text.isEmpty() ? std::nullopt : std::optional(text),
                                             keyboardType(lastSource_));
    claimed_.down(code->value, claimed);
    return claimed;
}

void X11KeyProbe::changed(const X11KeyWatch::Change& change)
{
    switch (change.type) {
    case X11KeyWatch::Change::Type::flags:
        lastSource_ = change.source;
        handlers_.onFlags(change.code, change.flags, keyboardType(change.source), change.t);
        return;
    case X11KeyWatch::Change::Type::keyDown:
        lastSource_ = change.source;
        // A key typed anywhere spoils a modifier gesture; the window's own key event follows when it has the
        // keyboard.
        handlers_.onInterrupt();
        return;
    case X11KeyWatch::Change::Type::mouseDown:
        handlers_.onInterrupt();
        return;
    case X11KeyWatch::Change::Type::keyUp:
        return;
    }
}

qint16 X11KeyProbe::keyboardType(int source)
{
    const auto known = keyboardTypes_.constFind(source);
    if (known != keyboardTypes_.constEnd())
        return *known;
    // Apple's by the session's keyboard model, else by the name of the keyboard the key came from.
    KeyboardKind kind = KeyboardKind::other;
    if (X11Connection* connection = watch_.connection()) {
        kind = X11KeyboardLayout::modelKind(connection->x11Display());
        if (kind != KeyboardKind::apple)
            kind = X11KeyboardLayout::deviceKind(connection->display(), source).value_or(KeyboardKind::other);
    }
    const qint16 type = X11KeyboardLayout::keyboardType(kind);
    keyboardTypes_.insert(source, type);
    return type;
}

} // namespace mendra
