/*
 * Derives the keyboard's layout family and its kind (Apple or other) from the XKB model name on
 * the root window and, for the kind, from XInput device names too. modelOf() supplies the model to
 * family(), modelKind() and kind(), while the *OfModel and kindOfDeviceName functions are plain
 * string tests that need no display. An unknown or missing model ends up as ANSI and not Apple.
 */
#include "X11KeyboardLayout.h"

#include "X11Display.h"
#include "X11ErrorTrap.h"

#include <QList>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace mendra::X11KeyboardLayout {

namespace {

// The session's keyboard model: the second of the rules names, each ended by a zero byte.
QString modelOf(const X11Display& display)
{
    // The value is a run of zero-terminated strings: "evdev", "pc105", "us" and so on splits into
    // fields whose index 1 is "pc105". A missing property or one not made of bytes gives an empty
    // model.
    const auto names = display.property(display.root(), "_XKB_RULES_NAMES");
    if (!names || names->format != 8)
        return {};
    const QList<QByteArray> fields = names->data.split('\0');
    return fields.size() > 1 ? QString::fromLatin1(fields[1]) : QString();
}

} // namespace

KeyboardFamily familyOfModel(const QString& model)
{
    // Only the part before the first plus sign counts, without regard to case: "PC105+inet" is
    // compared as "pc105" and gives ISO.
    const QString base = model.section(u'+', 0, 0).trimmed().toLower();
    if (base == u"pc102" || base == u"pc105" || base == u"applealu_iso")
        return KeyboardFamily::iso;
    if (base == u"jp106" || base == u"applealu_jis")
        return KeyboardFamily::jis;
    return KeyboardFamily::ansi;
}

KeyboardFamily family(const X11Display& display)
{
    return familyOfModel(modelOf(display));
}

KeyboardFamily currentFamily()
{
    const auto display = X11Display::open();
    return display ? family(*display) : KeyboardFamily::ansi;
}

KeyboardKind kindOfModel(const QString& model)
{
    // These are prefixes, so "macbook79" and "applealu_ansi" both match, whatever follows the
    // first letters.
    const QString base = model.section(u'+', 0, 0).trimmed().toLower();
    for (const char* apple : {"apple", "mac", "ibook", "powerbook"})
        if (base.startsWith(QLatin1String(apple)))
            return KeyboardKind::apple;
    return KeyboardKind::other;
}

KeyboardKind kindOfDeviceName(const QString& name)
{
    return name.contains(QLatin1String("apple"), Qt::CaseInsensitive) ? KeyboardKind::apple : KeyboardKind::other;
}

KeyboardKind modelKind(const X11Display& display)
{
    return kindOfModel(modelOf(display));
}

KeyboardKind kind(const X11Display& display)
{
    // The model settles it when it names an Apple board; otherwise a single enabled Apple keyboard
    // among the devices is enough, even next to PC keyboards. Master devices are skipped, since
    // their names are the server's own and tell nothing about the hardware.
    if (modelKind(display) == KeyboardKind::apple)
        return KeyboardKind::apple;
    X11ErrorTrap trap(display.get());
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display.get(), XIAllDevices, &count);
    KeyboardKind found = KeyboardKind::other;
    for (int i = 0; i < count; ++i)
        if (devices[i].use == XISlaveKeyboard && devices[i].enabled
            && kindOfDeviceName(QString::fromUtf8(devices[i].name)) == KeyboardKind::apple)
            found = KeyboardKind::apple;
    if (devices)
        XIFreeDeviceInfo(devices);
    return found;
}

std::optional<KeyboardKind> deviceKind(Display* display, int device)
{
    // A device unplugged meanwhile is an error, not the end of the program.
    X11ErrorTrap trap(display);
    int count = 0;
    XIDeviceInfo* info = XIQueryDevice(display, device, &count);
    // The error check comes before the result is used, and a list that did arrive is still freed.
    // The caller gets nothing rather than `other`, so an unreadable device is not taken for a PC
    // keyboard.
    if (trap.sync() || !info) {
        if (info)
            XIFreeDeviceInfo(info);
        return std::nullopt;
    }
    const std::optional<KeyboardKind> kind =
        count > 0 ? std::optional(kindOfDeviceName(QString::fromUtf8(info[0].name))) : std::nullopt;
    XIFreeDeviceInfo(info);
    return kind;
}

qint16 keyboardType(KeyboardKind kind)
{
    // 40 is the generic PC type; 45 one of Apple's ANSI boards.
    return kind == KeyboardKind::apple ? 45 : genericKeyboardTypes[0];
}

} // namespace mendra::X11KeyboardLayout
