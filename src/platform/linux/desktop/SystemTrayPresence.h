#pragma once
#include <QObject>

#include <memory>

class QDBusServiceWatcher;

namespace mendra {

class X11Display;

// Whether the desktop has a system tray, asked as often as one likes: a StatusNotifierItem watcher on the session
// bus (followed as it comes and goes, never asked again), or an XEmbed tray (the owner of the screen's tray
// selection, one round trip). Qt's own test makes a new bus connection on every call. GUI thread only.
class SystemTrayPresence final : public QObject {
    Q_OBJECT
public:
    // The display may be absent (no XEmbed tray then) and must outlive this object.
    explicit SystemTrayPresence(const X11Display* display);
    ~SystemTrayPresence() override;

    bool available() const;

private:
    const X11Display* display_;
    std::unique_ptr<QDBusServiceWatcher> watcher_;
    bool notifierWatcher_ = false;
};

} // namespace mendra
