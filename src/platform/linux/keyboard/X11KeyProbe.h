#pragma once
#include "keyboard/X11KeyWatch.h"

#include "setup/KeyProbe.h"
#include "support/Logger.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>

namespace mendra {

// The setup's key probe on X11. Key-downs are the setup window's own key events while it has the keyboard, so a
// key setup claims goes no further (the window's controls never see it, nor its key-up). Modifier keys, whose side
// only the raw events tell (right Alt from left Alt), and clicks anywhere come from the raw events of the whole
// desktop, as the tap monitor sees them; Caps Lock reaches the handlers as a flags change of its own key. Each
// event names the keyboard it came from: an Apple keyboard or a PC one. GUI thread only.
class X11KeyProbe final : public QObject, public KeyProbe {
    Q_OBJECT
public:
    // `window` gives the setup window, whose key events the probe takes; `layout` the family key codes are read in.
    X11KeyProbe(std::function<QWindow*()> window, std::function<KeyboardFamily()> layout, Logger log);
    ~X11KeyProbe() override;

    bool start(Handlers handlers) override;
    void stop() override;
    bool isRunning() const override { return running_; }
    double now() const override { return watch_.clock().now(); }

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
    ClaimedKey claimed_;
    int lastSource_ = 0;                // the device of the last raw key press
    QHash<int, qint16> keyboardTypes_; // by device, asked once
};

} // namespace mendra
