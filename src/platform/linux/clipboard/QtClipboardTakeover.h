#pragma once
#include <QObject>

#include <optional>

#include <xcb/xcb.h>

namespace mendra {

class X11Clipboard;

// A copy or a cut in one of this program's text items puts Qt's own X connection in charge of the clipboard,
// and Qt serves its readers on the GUI thread: a read of the clipboard by this program, which waits on that
// thread, could never be answered. The moment Qt takes the clipboard, the program's clipboard takes the same
// data over, to be served from its own thread. Nothing is done without a Qt application on X11.
class QtClipboardTakeover {
public:
    // `clipboard` must outlive this.
    explicit QtClipboardTakeover(X11Clipboard& clipboard);
    ~QtClipboardTakeover();
    QtClipboardTakeover(const QtClipboardTakeover&) = delete;
    QtClipboardTakeover& operator=(const QtClipboardTakeover&) = delete;

    // The window is one of Qt's: made on Qt's X connection.
    bool isQts(xcb_window_t window) const;

private:
    void takeOver(xcb_window_t owner);

    X11Clipboard& clipboard_;
    std::optional<int> watch_;
    QObject context_;
    // The window numbers of Qt's connection: those with its base under its mask.
    quint32 base_ = 0;
    quint32 mask_ = 0;
};

} // namespace mendra
