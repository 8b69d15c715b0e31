/*
 * Opens an X connection of its own and answers questions about windows: their properties, their
 * parent and which one has the input focus. The typed readers cardinal, cardinals and wmClass all
 * go through property, which makes the request and copies the answer, and then check its format
 * before they interpret the bytes. Property reads and parent lookups run under an ErrorTrap, whose
 * state is shared by the whole file, so only one trap may live at a time.
 */
#include "session/X11Display.h"

#include <QtGlobal>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace mendra {

namespace {

// Requests on other clients' windows may fail at any time; the default handler would end the process.
int trappedErrors = 0;
int (*previousHandler)(Display*, XErrorEvent*) = nullptr;
Display* trappedDisplay = nullptr;

// Xlib has one error handler for the whole process, so errors of other connections arrive here too
// and are passed on to the handler that was installed before.
int trapHandler(Display* display, XErrorEvent* event)
{
    if (display == trappedDisplay) {
        ++trappedErrors;
        return 0;
    }
    return previousHandler ? previousHandler(display, event) : 0;
}

// Must not be nested: an inner trap would save trapHandler itself as the previous handler, and its
// destructor would clear the state the outer one still uses.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display)
    {
        trappedDisplay = display;
        trappedErrors = 0;
        previousHandler = XSetErrorHandler(trapHandler);
    }
    ~ErrorTrap()
    {
        XSetErrorHandler(previousHandler);
        previousHandler = nullptr;
        trappedDisplay = nullptr;
    }
    // Whether a request made under the trap failed. Only requests that wait for their answer are made here, and
    // Xlib hands an error to the handler before that wait ends, so no extra round trip is needed to see it.
    bool failed() const { return trappedErrors > 0; }
};

} // namespace

std::unique_ptr<X11Display> X11Display::open()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    return std::unique_ptr<X11Display>(new X11Display(display));
}

X11Display::~X11Display()
{
    XCloseDisplay(display_);
}

X11Display::WindowId X11Display::root() const
{
    return DefaultRootWindow(display_);
}

unsigned long X11Display::atom(const char* name) const
{
    return XInternAtom(display_, name, False);
}

// Reads at most 1024 units of four bytes from the start of the property: 1024 items of format 32,
// or 4096 bytes of format 8.
std::optional<X11Display::Property> X11Display::property(WindowId window, const char* name) const
{
    if (!window)
        return std::nullopt;
    Property result;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    int status = 0;
    {
        ErrorTrap trap(display_);
        status = XGetWindowProperty(display_, window, atom(name), 0, 1024, False, AnyPropertyType, &result.type,
                                    &result.format, &result.items, &remaining, &data);
        if (trap.failed() || status != Success) {
            if (data)
                XFree(data);
            return std::nullopt;
        }
    }
    // A property the window doesn't have is no X error: the request succeeds with type None.
    if (!data || result.type == None) {
        if (data)
            XFree(data);
        return std::nullopt;
    }
    // Xlib hands over 32-bit items as C longs, so where a long has 8 bytes, three items take 24
    // bytes, not 12.
    const int itemBytes = result.format == 32 ? int(sizeof(long)) : result.format / 8;
    result.data = QByteArray(reinterpret_cast<const char*>(data), qsizetype(result.items) * itemBytes);
    XFree(data);
    return result;
}

std::optional<unsigned long> X11Display::cardinal(WindowId window, const char* name) const
{
    const auto value = property(window, name);
    if (!value || value->format != 32 || value->items < 1)
        return std::nullopt;
    return *reinterpret_cast<const unsigned long*>(value->data.constData());
}

QList<unsigned long> X11Display::cardinals(WindowId window, const char* name) const
{
    const auto value = property(window, name);
    if (!value || value->format != 32)
        return {};
    const auto* items = reinterpret_cast<const unsigned long*>(value->data.constData());
    return QList<unsigned long>(items, items + value->items);
}

std::optional<QString> X11Display::wmClass(WindowId window) const
{
    // WM_CLASS holds the instance name and the class name, each ending in a NUL.
    const auto wmClass = property(window, "WM_CLASS");
    if (!wmClass || wmClass->format != 8)
        return std::nullopt;
    // "term\0Term\0" splits into "term", "Term" and an empty part, so the class is at index 1.
    // With "term\0" alone that part is empty, and nothing is returned.
    const QList<QByteArray> parts = wmClass->data.split('\0');
    if (parts.size() < 2 || parts[1].isEmpty())
        return std::nullopt;
    return QString::fromLocal8Bit(parts[1]);
}

std::optional<X11Display::WindowId> X11Display::inputFocus() const
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == root())
        return std::nullopt;
    return focus;
}

std::optional<X11Display::WindowId> X11Display::parent(WindowId window) const
{
    Window rootWindow = None;
    Window parentWindow = None;
    Window* children = nullptr;
    unsigned int count = 0;
    ErrorTrap trap(display_);
    const Status status = XQueryTree(display_, window, &rootWindow, &parentWindow, &children, &count);
    // Xlib allocates the list of children even though only the parent is wanted.
    if (children)
        XFree(children);
    if (trap.failed() || !status || parentWindow == None)
        return std::nullopt;
    return parentWindow;
}

bool isWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qEnvironmentVariable("XDG_SESSION_TYPE").compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

} // namespace mendra
