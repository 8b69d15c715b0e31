#pragma once
#include "keyboard/X11KeyWatch.h"

#include "setup/KeyProbe.h"
#include "support/Logger.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>
#include <optional>

namespace mendra {

// The setup's key probe on X11. It hears the keyboard as the tap monitor does: raw events of the whole desktop on
// a private connection, whichever window has the focus, also keys another program holds (a desktop's screenshot
// key), with what the active layout types on each key; and clicks anywhere. Caps Lock reaches the handlers as a
// flags change of its own key. Nothing here grabs the keyboard, so a key setup claims still reaches the window
// that has the focus, except the setup window itself, whose controls never see it (nor its key-up). Each event
// names the keyboard it came from: an Apple keyboard or a PC one. GUI thread only.
class X11KeyProbe final : public QObject, public KeyProbe {
    Q_OBJECT
public:
    // `window` gives the setup window, whose key events the probe keeps from it; `layout` the family key codes
    // are read in.
    X11KeyProbe(std::function<QWindow*()> window, std::function<KeyboardFamily()> layout, Logger log);
    ~X11KeyProbe() override;

    bool start(Handlers handlers) override;
    void stop() override;
    bool isRunning() const override { return running_; }
    double now() const override { return watch_.clock().now(); }
    // Tried as the tap monitor's grab would take it: every place of the key, bare, on a connection of its own,
    // released at once.
    bool desktopHolds(quint16 code) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed(const X11KeyWatch::Change& change);
    qint16 keyboardType(int source);

    std::function<QWindow*()> window_;
    std::function<KeyboardFamily()> layout_;
    Logger log_;
    X11KeyWatch watch_;
    Handlers handlers_;
    bool running_ = false;
    QPointer<QWindow> filtered_;
    KeyboardFamily family_ = KeyboardFamily::ansi;
    // The last press setup claimed: its code and its time on the server, which the window's own event of the
    // same press carries too.
    struct Press {
        quint16 code = 0;
        quint32 serverMs = 0;
    };
    std::optional<Press> claimedPress_;
    ClaimedKey keptFromWindow_;         // the window's key-up of a press kept from it
    QHash<int, qint16> keyboardTypes_; // by device, asked once
};

} // namespace mendra
