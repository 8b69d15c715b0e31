#include "keyboard/X11KeyGrab.h"

#include "keyboard/X11EventClock.h"

#include <QMetaObject>

#include <xcb/xcb.h>
#include <xcb/xinput.h>
// The XKB header names a field `explicit`.
#define explicit xkbExplicit
#include <xcb/xkb.h>
#undef explicit

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace mendra {

namespace {

constexpr xcb_keysym_t numLockKeysym = 0xff7f;

template <typename T>
struct FreeReply {
    void operator()(T* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply<T>>;

template <typename T>
Reply<T> own(T* reply)
{
    return Reply<T>(reply);
}

bool fail(QString* whyNot, const char* why)
{
    if (whyNot)
        *whyNot = QString::fromLatin1(why);
    return false;
}

} // namespace

// The connection and what the thread reading it knows. Every field but the thread is guarded by the mutex, which
// is never held while waiting for an event.
struct X11KeyGrab::Worker {
    ~Worker();
    bool connect(QString* whyNot);
    void run();

    unsigned int findNumLock();
    QList<unsigned int> variants() const;
    std::optional<quint8> grabBare(XKeyCode key);
    void ungrabAll(XKeyCode key);
    void pressed(const xcb_key_press_event_t& event, X11EventClock::Local arrived);
    void released(XKeyCode key, quint32 time, X11EventClock::Local arrived);
    void remapped();
    // Stops or gives back the server's repeat of `key`, and keeps the display's record of what is stopped.
    void quiet(XKeyCode key);
    void unquiet(XKeyCode key);
    void setRepeat(XKeyCode key, bool on);
    // Which keys repeat (a bit each), as the core keyboard's XKB controls say.
    std::optional<std::array<uint8_t, 32>> repeating();
    QList<quint32> stoppedOnDisplay();
    void recordStopped(const QList<quint32>& keys);
    // Gives back the repeat of keys a grab that ended without doing so left stopped, that are not held now.
    void giveBackLeftOver();

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_window_t window = 0; // ours: the clock's first reading, and the word to end the thread
    quint8 inputOpcode = 0;
    quint8 xkbEvent = 0;
    std::mutex mutex;
    QList<XKeyCode> keys;    // grabbed bare
    QList<XKeyCode> quieted; // held down, its repeat stopped by us
    xcb_atom_t stoppedAtom = XCB_NONE;
    unsigned int numLock = 0;
    X11EventClock clock;
    std::atomic<bool> ending{false};
    std::function<void(const Event&)> post;
    std::thread thread;
};

X11KeyGrab::Worker::~Worker()
{
    if (thread.joinable()) {
        ending = true;
        // Wakes the thread from its wait; a broken connection has ended it already.
        xcb_client_message_event_t word{};
        word.response_type = XCB_CLIENT_MESSAGE;
        word.format = 32;
        word.window = window;
        word.type = XCB_ATOM_NOTICE;
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&word));
        xcb_flush(connection);
        thread.join();
    }
    // Only once the thread has ended: a press of the key read before the word would stop its repeat again.
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const XKeyCode key : QList<XKeyCode>(quieted))
            unquiet(key);
        if (connection)
            xcb_flush(connection);
    }
    // Closing the connection ends every grab of it.
    if (connection)
        xcb_disconnect(connection);
}

bool X11KeyGrab::Worker::connect(QString* whyNot)
{
    int screenNumber = 0;
    connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        return fail(whyNot, "the X display cannot be opened");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return fail(whyNot, "the X display has no such screen");
    root = screens.data->root;

    const xcb_query_extension_reply_t* input = xcb_get_extension_data(connection, &xcb_input_id);
    if (!input || !input->present)
        return fail(whyNot, "the X server has no XInput extension");
    inputOpcode = input->major_opcode;
    const auto version =
        own(xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr));
    if (!version || version->major_version < 2 || (version->major_version == 2 && version->minor_version < 2))
        return fail(whyNot, "the X server lacks XInput 2.2");

    // A key held down must not look released and pressed again at each repeat.
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return fail(whyNot, "the X server has no XKB extension");
    const auto xkbVersion =
        own(xcb_xkb_use_extension_reply(connection, xcb_xkb_use_extension(connection, 1, 0), nullptr));
    if (!xkbVersion || !xkbVersion->supported)
        return fail(whyNot, "the X server's XKB is too old");
    const auto flags = own(xcb_xkb_per_client_flags_reply(
        connection,
        xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                 XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0),
        nullptr));
    if (!flags || !(flags->value & XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT))
        return fail(whyNot, "the X server cannot tell key repeats from presses");
    // A client that uses XKB hears of a changed modifier map only when it asks.
    xkbEvent = xkb->first_event;
    const uint16_t mappings = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    const uint16_t parts = XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_KEY_SYMS;
    if (xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_xkb_select_events_checked(connection, XCB_XKB_ID_USE_CORE_KBD, mappings, 0, mappings,
                                                      parts, parts, nullptr))) {
        std::free(error);
        return fail(whyNot, "keyboard mapping changes cannot be followed");
    }

    // A key's release comes here as a raw event once the keyboard grab of its press has ended; while this
    // connection holds the keyboard, the core release comes instead, and never both.
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE};
    if (xcb_generic_error_t* error =
            xcb_request_check(connection, xcb_input_xi_select_events_checked(connection, root, 1, &mask.head))) {
        std::free(error);
        return fail(whyNot, "raw key events cannot be selected");
    }

    // The server's clock now, from a property change on a window of ours: a press read later than it happened
    // can then be told from one read at once, even if it is the first.
    window = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, 0, window, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection);
    for (;;) {
        xcb_generic_event_t* event = xcb_wait_for_event(connection);
        if (!event)
            return fail(whyNot, "the X connection broke");
        const bool notify = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (notify)
            clock.seconds(reinterpret_cast<xcb_property_notify_event_t*>(event)->time,
                          std::chrono::steady_clock::now());
        std::free(event);
        if (notify)
            break;
    }
    numLock = findNumLock();
    // The display's record of the keys whose repeat a grab has stopped, on the root window, which lives as long
    // as the setting it undoes.
    const char name[] = "_MENDRA_KEYS_NOT_REPEATING";
    const auto atom = own(xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr));
    if (!atom)
        return fail(whyNot, "the X server does not answer");
    stoppedAtom = atom->atom;
    giveBackLeftOver();
    xcb_flush(connection);
    return true;
}

QList<quint32> X11KeyGrab::Worker::stoppedOnDisplay()
{
    const auto reply = own(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, stoppedAtom, XCB_ATOM_CARDINAL, 0, 256), nullptr));
    QList<quint32> keys;
    if (!reply || reply->format != 32)
        return keys;
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
        keys.append(values[i]);
    return keys;
}

void X11KeyGrab::Worker::recordStopped(const QList<quint32>& keys)
{
    if (keys.isEmpty())
        xcb_delete_property(connection, root, stoppedAtom);
    else
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, stoppedAtom, XCB_ATOM_CARDINAL, 32,
                            uint32_t(keys.size()), keys.constData());
}

void X11KeyGrab::Worker::giveBackLeftOver()
{
    const QList<quint32> stopped = stoppedOnDisplay();
    if (stopped.isEmpty())
        return;
    // A key still down may be another grab's, which gives it back at its release.
    const auto held = own(xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
    QList<quint32> left;
    for (const quint32 key : stopped) {
        const bool down = held && key < 256 && (held->keys[key / 8] >> (key % 8)) & 1;
        if (down)
            left.append(key);
        else
            setRepeat(XKeyCode(quint8(key)), true);
    }
    recordStopped(left);
}

std::optional<std::array<uint8_t, 32>> X11KeyGrab::Worker::repeating()
{
    const auto controls = own(
        xcb_xkb_get_controls_reply(connection, xcb_xkb_get_controls(connection, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    if (!controls)
        return std::nullopt;
    std::array<uint8_t, 32> keys{};
    std::copy(std::begin(controls->perKeyRepeat), std::end(controls->perKeyRepeat), keys.begin());
    return keys;
}

void X11KeyGrab::Worker::setRepeat(XKeyCode key, bool on)
{
    // Through XKB: it sets every keyboard of the core one (the core request passes over some, XTest's among
    // them) and cancels a repeat already running.
    auto keys = repeating();
    if (!keys)
        return;
    const uint8_t bit = uint8_t(1U << (key.value % 8));
    (*keys)[key.value / 8] = on ? uint8_t((*keys)[key.value / 8] | bit) : uint8_t((*keys)[key.value / 8] & ~bit);
    xcb_xkb_set_controls(connection, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         XCB_XKB_CONTROL_PER_KEY_REPEAT, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, keys->data());
}

void X11KeyGrab::Worker::quiet(XKeyCode key)
{
    const auto keys = repeating();
    if (!keys)
        return;
    const bool repeats = ((*keys)[key.value / 8] >> (key.value % 8)) & 1;
    QList<quint32> stopped = stoppedOnDisplay();
    // A key the user set not to repeat stays as they set it; one a grab stopped (a lost connection's) is ours
    // to give back.
    if (!repeats && !stopped.contains(key.value))
        return;
    if (!stopped.contains(key.value)) {
        stopped.append(key.value);
        // The record first: a process that ends between the two leaves a key given back for nothing, never one
        // stopped for good.
        recordStopped(stopped);
    }
    if (repeats)
        setRepeat(key, false);
    xcb_flush(connection);
    quieted.append(key);
}

void X11KeyGrab::Worker::unquiet(XKeyCode key)
{
    if (!quieted.removeOne(key))
        return;
    setRepeat(key, true);
    QList<quint32> stopped = stoppedOnDisplay();
    stopped.removeAll(key.value);
    recordStopped(stopped);
    xcb_flush(connection);
}

unsigned int X11KeyGrab::Worker::findNumLock()
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    const auto keyboard = own(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, xcb_keycode_t(first), quint8(count)), nullptr));
    const auto modifiers =
        own(xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!keyboard || !modifiers)
        return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(keyboard.get());
    const int perKey = keyboard->keysyms_per_keycode;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(modifiers.get());
    const int perModifier = modifiers->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const int code = codes[modifier * perModifier + i];
            if (code < first || code >= first + count)
                continue;
            for (int j = 0; j < perKey; ++j)
                if (symbols[(code - first) * perKey + j] == numLockKeysym)
                    return 1U << modifier;
        }
    }
    return 0;
}

QList<unsigned int> X11KeyGrab::Worker::variants() const
{
    // Caps Lock and Num Lock count for nothing.
    QList<unsigned int> all{0, XCB_MOD_MASK_LOCK};
    if (numLock && numLock != XCB_MOD_MASK_LOCK)
        all << numLock << (XCB_MOD_MASK_LOCK | numLock);
    return all;
}

std::optional<quint8> X11KeyGrab::Worker::grabBare(XKeyCode key)
{
    QList<xcb_void_cookie_t> cookies;
    for (const unsigned int modifiers : variants())
        cookies.append(xcb_grab_key_checked(connection, 0, root, uint16_t(modifiers), key.value,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::optional<quint8> refused;
    for (const xcb_void_cookie_t cookie : std::as_const(cookies)) {
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            if (!refused)
                refused = error->error_code;
            std::free(error);
        }
    }
    if (refused)
        ungrabAll(key);
    return refused;
}

void X11KeyGrab::Worker::ungrabAll(XKeyCode key)
{
    xcb_ungrab_key(connection, key.value, root, XCB_MOD_MASK_ANY);
}

void X11KeyGrab::Worker::run()
{
    for (;;) {
        xcb_generic_event_t* event = xcb_wait_for_event(connection);
        if (!event) {
            if (!ending)
                post({Event::Kind::lost});
            return;
        }
        const auto arrived = std::chrono::steady_clock::now();
        const quint8 type = event->response_type & 0x7f;
        if (type == XCB_CLIENT_MESSAGE && ending) {
            std::free(event);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            switch (type) {
            case XCB_KEY_PRESS:
                pressed(*reinterpret_cast<xcb_key_press_event_t*>(event), arrived);
                break;
            case XCB_KEY_RELEASE: {
                const auto* release = reinterpret_cast<xcb_key_release_event_t*>(event);
                released(XKeyCode(release->detail), release->time, arrived);
                break;
            }
            case XCB_GE_GENERIC: {
                const auto* generic = reinterpret_cast<xcb_ge_generic_event_t*>(event);
                if (generic->extension == inputOpcode && generic->event_type == XCB_INPUT_RAW_KEY_RELEASE) {
                    const auto* raw = reinterpret_cast<xcb_input_raw_key_release_event_t*>(event);
                    released(XKeyCode(quint8(raw->detail)), raw->time, arrived);
                }
                break;
            }
            case XCB_MAPPING_NOTIFY: {
                const auto* mapping = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
                if (mapping->request == XCB_MAPPING_MODIFIER || mapping->request == XCB_MAPPING_KEYBOARD)
                    remapped();
                break;
            }
            default:
                if (xkbEvent && type == xkbEvent)
                    remapped();
                // Otherwise an error of a request sent unchecked: an ungrab of a grab that had ended already.
                break;
            }
        }
        std::free(event);
    }
}

void X11KeyGrab::Worker::pressed(const xcb_key_press_event_t& event, X11EventClock::Local arrived)
{
    // The keyboard grab this press began ends before anything else, so what is typed next reaches the
    // application.
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    xcb_flush(connection);
    const XKeyCode key(event.detail);
    const double at = clock.seconds(event.time, arrived);
    Event out{Event::Kind::press, key, event.state, event.time, clock.now(arrived) - at};
    post(out);
    if (keys.contains(key) && !quieted.contains(key))
        quiet(key);
}

void X11KeyGrab::Worker::released(XKeyCode key, quint32 time, X11EventClock::Local arrived)
{
    clock.seconds(time, arrived);
    if (!keys.contains(key))
        return;
    post({Event::Kind::release, key, 0, time});
    // Stopped by a grab of it whose connection broke while it was down: given back here all the same.
    if (!quieted.contains(key) && stoppedOnDisplay().contains(key.value))
        quieted.append(key);
    unquiet(key);
}

void X11KeyGrab::Worker::remapped()
{
    const unsigned int now = findNumLock();
    if (now == numLock)
        return;
    // The Num Lock variants of the grabs are of the old modifier: a press with Num Lock on would reach the
    // application.
    for (const XKeyCode key : std::as_const(keys))
        ungrabAll(key);
    numLock = now;
    bool ok = true;
    for (const XKeyCode key : std::as_const(keys))
        ok = !grabBare(key) && ok;
    xcb_flush(connection);
    post({Event::Kind::regrabbed, XKeyCode(0), 0, 0, 0, ok});
}

std::unique_ptr<X11KeyGrab> X11KeyGrab::open(QString* whyNot)
{
    auto worker = std::make_unique<Worker>();
    if (!worker->connect(whyNot))
        return nullptr;
    return std::unique_ptr<X11KeyGrab>(new X11KeyGrab(std::move(worker)));
}

X11KeyGrab::X11KeyGrab(std::unique_ptr<Worker> worker) : worker_(std::move(worker))
{
    // Posted events die with this object; the thread ends before it goes.
    worker_->post = [this](const Event& event) {
        QMetaObject::invokeMethod(this, [this, event] { deliver(event); }, Qt::QueuedConnection);
    };
    worker_->thread = std::thread([worker = worker_.get()] { worker->run(); });
}

X11KeyGrab::~X11KeyGrab()
{
    worker_.reset();
}

std::optional<quint8> X11KeyGrab::grab(const QList<XKeyCode>& keys)
{
    std::lock_guard<std::mutex> lock(worker_->mutex);
    QList<XKeyCode> done;
    for (const XKeyCode key : keys) {
        if (worker_->keys.contains(key) || done.contains(key))
            continue;
        if (const auto refused = worker_->grabBare(key)) {
            for (const XKeyCode grabbed : std::as_const(done))
                worker_->ungrabAll(grabbed);
            xcb_flush(worker_->connection);
            return refused;
        }
        done.append(key);
    }
    worker_->keys.append(done);
    xcb_flush(worker_->connection);
    return std::nullopt;
}

quint32 X11KeyGrab::resource() const
{
    return worker_->window;
}

void X11KeyGrab::deliver(const Event& event)
{
    if (onEvent)
        onEvent(event);
}

} // namespace mendra
