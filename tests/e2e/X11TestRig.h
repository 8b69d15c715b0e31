#pragma once
// What the end-to-end tests of key triggers drive on the test's X display: keys and clicks sent through XTest,
// a window that holds the focus and records what reaches it, and another client that holds grabs. And for the
// tests of where windows go: a desktop's panel, the work area it leaves, and a window's frame.
#include <QImage>
#include <QList>
#include <QRect>
#include <QtTest/QTest>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace mendra::e2e {

// X keycodes of the keys the tests press.
namespace Keys {
inline constexpr int leftControl = 37;
inline constexpr int g = 42;
inline constexpr int tilde = 49; // below Escape
inline constexpr int k = 45;
inline constexpr int c = 54;
inline constexpr int leftShift = 50;
inline constexpr int leftAlt = 64;
inline constexpr int f9 = 75;
inline constexpr int numLock = 77;
inline constexpr int rightAlt = 108;
inline constexpr int pause = 127;
inline constexpr int leftSuper = 133;
inline constexpr int f18 = 196;
} // namespace Keys

// Runs the event loop for a while: the monitors under test read their events there.
inline void pump(int ms)
{
    QTest::qWait(ms);
}

inline bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// The screen's pixels in `area`, as the X server holds them; null when the display cannot be read.
inline QImage screenshot(const QRect& area)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    QImage out;
    if (XImage* image = XGetImage(display, DefaultRootWindow(display), area.x(), area.y(), unsigned(area.width()),
                                  unsigned(area.height()), AllPlanes, ZPixmap)) {
        out = QImage(area.size(), QImage::Format_RGB32);
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                out.setPixel(x, y, QRgb(XGetPixel(image, x, y) | 0xFF000000));
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return out;
}

namespace detail {
inline int grabError = 0;
inline int recordGrabError(Display*, XErrorEvent* event)
{
    grabError = event->error_code;
    return 0;
}
} // namespace detail

// Whether another client may grab `keycode` with `modifiers` now: no program holds it as a shortcut or trigger.
inline bool grabIsFree(int keycode, unsigned int modifiers = 0)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    detail::grabError = 0;
    XErrorHandler previous = XSetErrorHandler(detail::recordGrabError);
    XGrabKey(display, keycode, modifiers, DefaultRootWindow(display), True, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    const bool free = detail::grabError == 0;
    XUngrabKey(display, keycode, modifiers, DefaultRootWindow(display));
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return free;
}

// Whether the server repeats `keycode` while it is held (its auto-repeat bit); nothing without a display.
inline std::optional<bool> keyRepeats(int keycode)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    std::optional<bool> repeats;
    if (XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd)) {
        if (XkbGetControls(display, XkbPerKeyRepeatMask, keyboard) == Success && keyboard->ctrls)
            repeats = ((keyboard->ctrls->per_key_repeat[keycode / 8] >> (keycode % 8)) & 1) != 0;
        XkbFreeKeyboard(keyboard, 0, True);
    }
    XCloseDisplay(display);
    return repeats;
}

// Keys and buttons sent through XTest on a connection of its own; what it still holds is released at the end.
class XTestDriver {
public:
    XTestDriver() : display_(XOpenDisplay(nullptr)) {}
    ~XTestDriver()
    {
        if (!display_)
            return;
        for (const int key : std::as_const(down_))
            XTestFakeKeyEvent(display_, key, False, CurrentTime);
        XSync(display_, False);
        XCloseDisplay(display_);
    }
    XTestDriver(const XTestDriver&) = delete;
    XTestDriver& operator=(const XTestDriver&) = delete;

    bool isOpen() const { return display_ != nullptr; }

    void press(int key)
    {
        XTestFakeKeyEvent(display_, key, True, CurrentTime);
        XFlush(display_);
        down_.append(key);
    }
    void release(int key)
    {
        XTestFakeKeyEvent(display_, key, False, CurrentTime);
        XFlush(display_);
        down_.removeAll(key);
    }
    // Press, hold while the event loop runs, release.
    void tap(int key, int holdMs = 60)
    {
        press(key);
        pump(holdMs);
        release(key);
    }
    // The server's key repeat: on, after `delayMs`, every `intervalMs`.
    void setAutoRepeat(int delayMs, int intervalMs)
    {
        XAutoRepeatOn(display_);
        XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, delayMs, intervalMs);
        XSync(display_, False);
    }
    void click(int button = 1)
    {
        XTestFakeButtonEvent(display_, button, True, CurrentTime);
        XTestFakeButtonEvent(display_, button, False, CurrentTime);
        XFlush(display_);
    }

private:
    Display* display_;
    QList<int> down_;
};

// A plain window that takes the input focus and records the key events that reach it.
class FocusWindow {
public:
    struct Key {
        bool press;
        int keycode;
        unsigned int state;
    };

    FocusWindow() : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            return;
        const Window root = DefaultRootWindow(display_);
        window_ = XCreateSimpleWindow(display_, root, 40, 40, 300, 200, 0, 0, 0xffffff);
        XSelectInput(display_, window_, KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask);
        XMapRaised(display_, window_);
        XSync(display_, False);
        waitUntil([this] { return mapped_ || (drain(), mapped_); }, 3000);
        focus();
    }
    ~FocusWindow()
    {
        if (!display_)
            return;
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    FocusWindow(const FocusWindow&) = delete;
    FocusWindow& operator=(const FocusWindow&) = delete;

    bool focus()
    {
        return waitUntil(
            [this] {
                XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
                XSync(display_, False);
                Window focused = 0;
                int revert = 0;
                XGetInputFocus(display_, &focused, &revert);
                return focused == window_;
            },
            3000);
    }

    // Every key event received since the last call.
    QList<Key> take()
    {
        drain();
        QList<Key> keys;
        keys.swap(keys_);
        return keys;
    }
    static int pressesOf(const QList<Key>& keys, int keycode, unsigned int state)
    {
        int count = 0;
        for (const Key& key : keys)
            if (key.press && key.keycode == keycode && key.state == state)
                ++count;
        return count;
    }
    // Presses of the key under any modifiers.
    static int pressesOf(const QList<Key>& keys, int keycode)
    {
        return int(std::count_if(keys.cbegin(), keys.cend(),
                                 [keycode](const Key& key) { return key.press && key.keycode == keycode; }));
    }

private:
    void drain()
    {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MapNotify)
                mapped_ = true;
            else if (event.type == KeyPress || event.type == KeyRelease)
                keys_.append({event.type == KeyPress, static_cast<int>(event.xkey.keycode),
                              event.xkey.state & ~(LockMask | Mod2Mask)});
        }
    }

    Display* display_;
    Window window_ = 0;
    bool mapped_ = false;
    QList<Key> keys_;
};

// Another client of the display that holds a passive key grab, as a desktop's shortcut daemon does.
class OtherClient {
public:
    OtherClient() : display_(XOpenDisplay(nullptr)) {}
    ~OtherClient()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    // Grabs the key with the modifiers, alone and with Num Lock.
    void grab(int keycode, unsigned int modifiers)
    {
        XGrabKey(display_, keycode, modifiers, DefaultRootWindow(display_), True, GrabModeAsync, GrabModeAsync);
        XGrabKey(display_, keycode, modifiers | Mod2Mask, DefaultRootWindow(display_), True, GrabModeAsync,
                 GrabModeAsync);
        XSync(display_, False);
    }
    void ungrab(int keycode, unsigned int modifiers)
    {
        XUngrabKey(display_, keycode, modifiers, DefaultRootWindow(display_));
        XUngrabKey(display_, keycode, modifiers | Mod2Mask, DefaultRootWindow(display_));
        XSync(display_, False);
    }
    // Ends the connection of the client that owns `resource`, as a session's kill tool does.
    void killClientOf(unsigned long resource)
    {
        XKillClient(display_, resource);
        XSync(display_, False);
    }
    // While the server is grabbed it serves this client alone: every other client's requests wait, while the
    // events of what this one sends still reach them.
    void grabServer()
    {
        XGrabServer(display_);
        XSync(display_, False);
    }
    void ungrabServer()
    {
        XUngrabServer(display_);
        XSync(display_, False);
    }
    // A key sent through XTest from this connection (so also while it holds the server).
    void sendKey(int keycode, bool press)
    {
        XTestFakeKeyEvent(display_, keycode, press ? True : False, CurrentTime);
        XSync(display_, False);
    }

private:
    Display* display_;
};

// A bar along the top of the screen, as a desktop's panel is: a dock window that reserves its height
// (_NET_WM_STRUT_PARTIAL), so that the window manager's work area starts below it. Gone with this object.
class TopPanel {
public:
    explicit TopPanel(int height) : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            return;
        const int screen = DefaultScreen(display_);
        const long width = DisplayWidth(display_, screen);
        window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, width, height, 0, 0, 0x303030);
        Atom dock = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&dock), 1);
        // Left, right, top, bottom, then where along each edge: the top edge, all of it.
        long strut[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(strut), 12);
        XMapWindow(display_, window_);
        XSync(display_, False);
    }
    ~TopPanel()
    {
        if (!display_)
            return;
        if (window_)
            XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    TopPanel(const TopPanel&) = delete;
    TopPanel& operator=(const TopPanel&) = delete;

private:
    Display* display_;
    Window window_ = 0;
};

namespace detail {
// The first `count` cardinals of property `name` of `window`; nothing when it has fewer.
inline std::optional<std::vector<long>> cardinals(Display* display, Window window, const char* name, int count)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, count, False, XA_CARDINAL, &type,
                           &format, &items, &after, &data)
            != Success
        || !data)
        return std::nullopt;
    std::optional<std::vector<long>> values;
    if (format == 32 && items >= static_cast<unsigned long>(count)) {
        const long* longs = reinterpret_cast<const long*>(data);
        values = std::vector<long>(longs, longs + count);
    }
    XFree(data);
    return values;
}
} // namespace detail

// The work area the window manager announces for the first desktop (_NET_WORKAREA).
inline std::optional<QRect> workArea()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    const auto area = detail::cardinals(display, DefaultRootWindow(display), "_NET_WORKAREA", 4);
    XCloseDisplay(display);
    if (!area)
        return std::nullopt;
    return QRect(int((*area)[0]), int((*area)[1]), int((*area)[2]), int((*area)[3]));
}

// Top-level window `window` with the frame the window manager drew around it (_NET_FRAME_EXTENTS), on the screen.
inline std::optional<QRect> frameGeometry(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    std::optional<QRect> frame;
    XWindowAttributes attributes;
    int x = 0;
    int y = 0;
    Window child = 0;
    const auto extents = detail::cardinals(display, window, "_NET_FRAME_EXTENTS", 4);
    if (extents && XGetWindowAttributes(display, window, &attributes)
        && XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
        const auto [left, right, top, bottom] = std::array{(*extents)[0], (*extents)[1], (*extents)[2], (*extents)[3]};
        frame = QRect(int(x - left), int(y - top), int(attributes.width + left + right),
                      int(attributes.height + top + bottom));
    }
    XCloseDisplay(display);
    return frame;
}

} // namespace mendra::e2e
