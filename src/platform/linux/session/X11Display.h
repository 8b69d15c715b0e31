#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

typedef struct _XDisplay Display;

namespace mendra {

// A private connection to the X server, apart from the toolkit's own. Reads of other clients' windows go
// through an error trap, so a window that vanishes between two requests makes a read fail instead of ending
// the program. GUI thread only.
class X11Display {
public:
    using WindowId = unsigned long;

    // Nothing when DISPLAY names no reachable X server.
    static std::unique_ptr<X11Display> open();
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    Display* get() const { return display_; }
    WindowId root() const;
    unsigned long atom(const char* name) const;

    // A property of `window` of any type: its items of `format` bits (8, 16, 32; 32-bit items as longs).
    struct Property {
        unsigned long type = 0;
        int format = 0;
        QByteArray data;
        unsigned long items = 0;
    };
    std::optional<Property> property(WindowId window, const char* name) const;
    // The first 32-bit item of a CARDINAL or WINDOW property.
    std::optional<unsigned long> cardinal(WindowId window, const char* name) const;
    // Every item of a 32-bit list property (CARDINAL, WINDOW); empty when it cannot be read.
    QList<unsigned long> cardinals(WindowId window, const char* name) const;
    // The class part of the window's WM_CLASS; nothing when it names none.
    std::optional<QString> wmClass(WindowId window) const;
    // The window with the input focus, and the parent of a window; nothing on error or for the root.
    std::optional<WindowId> inputFocus() const;
    std::optional<WindowId> parent(WindowId window) const;

private:
    explicit X11Display(Display* display) : display_(display) {}
    Display* display_;
};

// Whether the desktop session runs on Wayland (where X11 input injection and key watching reach only some
// applications).
bool isWaylandSession();

} // namespace mendra
