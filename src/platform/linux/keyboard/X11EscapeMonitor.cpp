#include "keyboard/X11EscapeMonitor.h"

#include "keyboard/X11KeyCodes.h"
#include "keyboard/X11RawInput.h"
#include "session/X11Connection.h"

namespace mendra {

namespace {
// The virtual key code of Escape; the key sits in the same place on every layout family.
constexpr quint16 escapeKeyCode = 53;
} // namespace

X11EscapeMonitor::X11EscapeMonitor(Logger log)
    : log_(log), self_(std::make_shared<X11EscapeMonitor*>(this))
{
}

X11EscapeMonitor::~X11EscapeMonitor()
{
    *self_ = nullptr;
    close();
}

EscapeMonitor::Stop X11EscapeMonitor::watch(std::function<void()> onEscape)
{
    const int id = nextId_++;
    watchers_.emplace(id, std::move(onEscape));
    if (!connection_) {
        QString whyNot;
        auto connection = X11Connection::open(&whyNot);
        const std::optional<int> opcode = connection ? X11RawInput::select(*connection, &whyNot) : std::nullopt;
        if (opcode) {
            opcode_ = *opcode;
            connection->setEventHandler([this](XEvent& event) { receive(event); });
            connection_ = std::move(connection);
        } else {
            log_.error(QStringLiteral("escape: cannot listen to the keyboard: %1").arg(whyNot));
            closeConnection(std::move(connection));
        }
    }
    std::weak_ptr<X11EscapeMonitor*> weak = self_;
    return [weak, id] {
        const auto self = weak.lock();
        if (!self || !*self)
            return;
        X11EscapeMonitor& monitor = **self;
        monitor.watchers_.erase(id);
        if (monitor.watchers_.empty())
            monitor.close();
    };
}

void X11EscapeMonitor::receive(XEvent& event)
{
    if (!connection_)
        return;
    const auto input = X11RawInput::decode(*connection_, opcode_, event);
    if (!input || input->kind != X11InputEvent::Kind::keyPress)
        return;
    const auto code = X11KeyCodes::virtualKeyCode(input->key, KeyboardFamily::ansi);
    if (!code || code->value != escapeKeyCode)
        return;
    // A handler may stop its own watch, or every watch; each runs once at most.
    const auto watchers = watchers_;
    for (const auto& [id, handler] : watchers)
        if (watchers_.count(id))
            handler();
}

void X11EscapeMonitor::close()
{
    // The handler may be running on this connection: closeConnection defers the deletion then.
    closeConnection(std::move(connection_));
}

} // namespace mendra
