/*
 * Works out what the session's keyboard is and what its keys type, by asking the X server afresh
 * on each call and keeping nothing in between. One path reads the configured model name, from
 * which both the layout family and the maker's kind are derived; the kind may also come from the
 * names of input devices. The other path fetches the XKB keymap and state through a shared helper,
 * lets a small callback pick a keysym, and turns that keysym into text. Failures end in an empty
 * optional or in the ANSI or non-Apple default.
 */
#include "keyboard/X11KeyboardLayout.h"

#include "keyboard/X11KeyCodes.h"
#include "session/X11Display.h"
#include "session/X11ErrorTrap.h"

#include <QList>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

namespace mendra::X11KeyboardLayout {

namespace {

// The session's keyboard model: the second of the rules names, each ended by a zero byte.
QString modelOf(const X11Display& display)
{
    // The property lists rules, model, layout, variant and options in that order: "evdev",
    // "pc105", "us" and so on, so fields[1] is "pc105". Splitting keeps empty fields, so an empty
    // rules name does not shift the model. The format must be 8, since the data is read as bytes.
    const auto names = display.property(display.root(), "_XKB_RULES_NAMES");
    if (!names || names->format != 8)
        return {};
    const QList<QByteArray> fields = names->data.split('\0');
    return fields.size() > 1 ? QString::fromLatin1(fields[1]) : QString();
}

} // namespace

KeyboardFamily familyOfModel(const QString& model)
{
    // What follows the first plus sign is cut off, so "pc105+inet" is compared as "pc105". An
    // empty model, which modelOf gives when the property is missing, matches no name below and
    // ends as ANSI.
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

std::optional<QString> keysymText(unsigned long keysym)
{
    // A dead key types its accent with the next key; alone (or before a space) it types the spacing form.
    struct Dead {
        unsigned long keysym;
        char16_t accent;
    };
    static constexpr Dead dead[] = {
        {XK_dead_grave, u'`'},         {XK_dead_acute, u'\u00B4'},      {XK_dead_circumflex, u'^'},
        {XK_dead_tilde, u'~'},         {XK_dead_macron, u'\u00AF'},     {XK_dead_breve, u'\u02D8'},
        {XK_dead_abovedot, u'\u02D9'}, {XK_dead_diaeresis, u'\u00A8'},  {XK_dead_abovering, u'\u02DA'},
        {XK_dead_doubleacute, u'\u02DD'}, {XK_dead_caron, u'\u02C7'}, {XK_dead_cedilla, u'\u00B8'},
        {XK_dead_ogonek, u'\u02DB'},
    };
    // The table is asked first, so a dead key listed in it never reaches the general conversion
    // below.
    for (const Dead& d : dead)
        if (d.keysym == keysym)
            return QString(QChar(d.accent));
    const char32_t scalar = xkb_keysym_to_utf32(xkb_keysym_t(keysym));
    // Zero is how xkbcommon says that a keysym has no character, as for an arrow key.
    if (scalar == 0)
        return std::nullopt;
    return QString::fromUcs4(&scalar, 1);
}

namespace {

// `key` looked up in the whole keymap, asked afresh (the one Xlib keeps follows a new layout only once its events
// are read), with the keyboard's state now; nothing when either cannot be read.
template <typename Lookup>
std::optional<QString> lookUp(const X11Display& display, XKeyCode key, unsigned int parts, Lookup&& lookup)
{
    Display* dpy = display.get();
    X11ErrorTrap trap(dpy);
    // The state is read along with the map because both callbacks need the group: one the locked
    // group, the other the effective group and modifiers.
    XkbStateRec state{};
    if (XkbGetState(dpy, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    XkbDescPtr xkb = XkbGetMap(dpy, parts, XkbUseCoreKbd);
    // An error may be trapped although a map was returned, so the map is freed on this path too.
    if (!xkb || trap.sync()) {
        if (xkb)
            XkbFreeKeyboard(xkb, 0, True);
        return std::nullopt;
    }
    std::optional<QString> text;
    // The range is checked first because the XKB macros index the map's arrays by key code without
    // a check of their own. A key with no groups has no symbols to look up and leaves the text
    // empty.
    if (key.value >= xkb->min_key_code && key.value <= xkb->max_key_code && XkbKeyNumGroups(xkb, key.value) > 0)
        text = lookup(xkb, KeyCode(key.value), state);
    XkbFreeKeyboard(xkb, 0, True);
    return text;
}

} // namespace

std::optional<QString> sectionKeyText(const X11Display& display)
{
    // The symbols alone are enough here: the entry is picked by group and level directly, without
    // the key types that typedText needs to work out a level from the modifiers.
    return lookUp(display, X11KeyCodes::tilde, XkbKeySymsMask,
                  [](XkbDescPtr xkb, KeyCode key, const XkbStateRec& state) -> std::optional<QString> {
                      const int groups = XkbKeyNumGroups(xkb, key);
                      int group = state.locked_group;
                      // Groups count from 0. With two groups on the key and locked group 3,
                      // clamping gives 1, wrapping gives 3 % 2 = 1, and redirecting gives the
                      // group the key names, or 0 if the key lacks that one too.
                      if (group >= groups) {
                          // A layout with fewer groups on this key: the key's own rule brings the group into range.
                          const unsigned char info = XkbKeyGroupInfo(xkb, key);
                          switch (XkbOutOfRangeGroupAction(info)) {
                          case XkbClampIntoRange:
                              group = groups - 1;
                              break;
                          case XkbRedirectIntoRange:
                              group = XkbOutOfRangeGroupNumber(info) < groups ? XkbOutOfRangeGroupNumber(info) : 0;
                              break;
                          default:
                              group %= groups;
                          }
                      }
                      // Level 0 is the key without Shift or other modifiers, whatever is held at
                      // the moment.
                      return keysymText(XkbKeySymEntry(xkb, key, 0, group));
                  });
}

std::optional<QString> typedText(const X11Display& display, XKeyCode key)
{
    return lookUp(display, key, XkbKeyTypesMask | XkbKeySymsMask,
                  [](XkbDescPtr xkb, KeyCode code, const XkbStateRec& state) -> std::optional<QString> {
                      unsigned int consumed = 0;
                      KeySym keysym = NoSymbol;
                      // Xlib expects the group packed into the same state word as the modifiers,
                      // which XkbBuildCoreState does. The consumed modifiers are a required output
                      // and are not used.
                      if (!XkbTranslateKeyCode(xkb, code, XkbBuildCoreState(state.mods, state.group), &consumed,
                                               &keysym)
                          || keysym == NoSymbol)
                          return std::nullopt;
                      return keysymText(keysym);
                  });
}

KeyboardLayout layout(const X11Display& display)
{
    return KeyboardLayout(family(display), sectionKeyText(display));
}

KeyboardKind kindOfModel(const QString& model)
{
    // The prefix decides: "macintosh" matches "mac" and "applealu_ansi" matches "apple", while the
    // same letters further inside a name do not count.
    const QString base = model.section(u'+', 0, 0).trimmed().toLower();
    for (const char* apple : {"apple", "mac", "ibook", "powerbook"})
        if (base.startsWith(QLatin1String(apple)))
            return KeyboardKind::apple;
    return KeyboardKind::other;
}

KeyboardKind kindOfDeviceName(const QString& name)
{
    // Unlike the model test, this matches anywhere in the name and in either case, as device names
    // are free text.
    return name.contains(QLatin1String("apple"), Qt::CaseInsensitive) ? KeyboardKind::apple : KeyboardKind::other;
}

KeyboardKind modelKind(const X11Display& display)
{
    return kindOfModel(modelOf(display));
}

KeyboardKind kind(const X11Display& display)
{
    // A matching model settles the question without asking for the device list.
    if (modelKind(display) == KeyboardKind::apple)
        return KeyboardKind::apple;
    X11ErrorTrap trap(display.get());
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display.get(), XIAllDevices, &count);
    KeyboardKind found = KeyboardKind::other;
    // Master keyboards are virtual and carry no maker's name, so the slaves are looked at.
    // Disabled or floating devices do not count.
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
    // The sync comes before the reply is used, so that an error for a vanished device is caught
    // while the trap is still in place.
    if (trap.sync() || !info) {
        if (info)
            XIFreeDeviceInfo(info);
        return std::nullopt;
    }
    // The kind is worked out before the list is freed, because the name belongs to that list.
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
