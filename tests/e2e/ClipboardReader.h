#pragma once
#include "clipboard/X11Clipboard.h"
#include "support/RigApps.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <utility>

#include <xcb/xcb.h>

namespace mendra::e2e {

// One target of the clipboard as a program is given it: the type its data is named as, the size of its units
// (8, 16 or 32 bits) and the bytes.
struct Given {
    QString type;
    int format = 0;
    QByteArray data;

    bool operator==(const Given&) const = default;
};

inline void PrintTo(const Given& given, std::ostream* os)
{
    *os << given.type.toStdString() << "/" << given.format << " " << given.data.size() << " bytes \""
        << given.data.left(40).toStdString() << "\"";
}

// The clipboard's targets in the owner's order (those that describe the selection left out), each as it is given.
using ClipboardAsGiven = QList<std::pair<QString, Given>>;

// How `target` is given among `seen`; nothing when it is not listed.
inline std::optional<Given> givenFor(const ClipboardAsGiven& seen, const QString& target)
{
    for (const auto& [name, given] : seen) {
        if (name == target)
            return given;
    }
    return std::nullopt;
}

// The clipboard as another X client reads it: a connection and a window of its own, ConvertSelection for each
// target, the property read with its type and format, large data taken in increments. None of this program's
// clipboard code is used. It waits for the owner while the test's event loop runs.
class ClipboardReader {
public:
    ClipboardReader()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        clipboard_ = atom(QStringLiteral("CLIPBOARD"));
        property_ = atom(QStringLiteral("_RIG_OTHER_CLIENT"));
    }
    ~ClipboardReader() { xcb_disconnect(connection_); }
    ClipboardReader(const ClipboardReader&) = delete;
    ClipboardReader& operator=(const ClipboardReader&) = delete;

    // Every target and how it is given; a target listed but not given shows as given nothing. Empty without
    // an owner or a list.
    ClipboardAsGiven clipboard()
    {
        ClipboardAsGiven seen;
        for (const QString& target : targets().value_or(QStringList()))
            seen.append({target, read(target).value_or(Given{})});
        return seen;
    }

    // The window that owns the clipboard; nothing when none does. Asked of the server, not of the owner.
    std::optional<xcb_window_t> owner()
    {
        auto* reply =
            xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr);
        const xcb_window_t window = reply ? reply->owner : xcb_window_t(XCB_NONE);
        std::free(reply);
        return window == XCB_NONE ? std::nullopt : std::optional<xcb_window_t>(window);
    }

    // The targets the owner lists, in its order, without those that describe the selection.
    std::optional<QStringList> targets()
    {
        const auto list = read(QStringLiteral("TARGETS"));
        if (!list || list->format != 32)
            return std::nullopt;
        QStringList names;
        const auto* atoms = reinterpret_cast<const xcb_atom_t*>(list->data.constData());
        for (qsizetype i = 0; i < list->data.size() / 4; ++i) {
            const QString name = nameOf(atoms[i]);
            if (!X11Clipboard::isMetaTarget(name) && !names.contains(name))
                names.append(name);
        }
        return names;
    }

    std::optional<Given> read(const QString& target)
    {
        xcb_delete_property(connection_, window_, property_);
        xcb_convert_selection(connection_, window_, clipboard_, atom(target), property_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
        std::optional<xcb_atom_t> answeredIn;
        if (!waitFor([&](const xcb_generic_event_t& event) {
                if ((event.response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                    return false;
                const auto& notice = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
                answeredIn = notice.property;
                return true;
            })
            || *answeredIn == XCB_NONE)
            return std::nullopt;
        std::optional<Given> given = take();
        if (!given || given->type != QLatin1String("INCR"))
            return given;
        // In increments: each deletion of the property asks for the next; an empty one ends it.
        Given whole;
        for (;;) {
            if (!waitFor([&](const xcb_generic_event_t& event) {
                    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                        return false;
                    const auto& notice = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                    return notice.atom == property_ && notice.state == XCB_PROPERTY_NEW_VALUE;
                }))
                return std::nullopt;
            const std::optional<Given> part = take();
            if (!part)
                return std::nullopt;
            if (part->data.isEmpty())
                return whole;
            whole.type = part->type;
            whole.format = part->format;
            whole.data += part->data;
        }
    }

private:
    // Reads the property whole and deletes it.
    std::optional<Given> take()
    {
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, 0x1fffffff),
            nullptr);
        if (!reply)
            return std::nullopt;
        Given given{nameOf(reply->type), reply->format,
                    QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply))};
        const bool none = reply->type == XCB_NONE;
        std::free(reply);
        return none ? std::nullopt : std::optional<Given>(std::move(given));
    }

    // Waits, with the test's event loop running, for an event that `wanted` takes; others are dropped.
    template <typename Wanted>
    bool waitFor(const Wanted& wanted)
    {
        return rig::waitUntil(
            [&] {
                while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                    const bool done = wanted(*event);
                    std::free(event);
                    if (done)
                        return true;
                }
                return false;
            },
            10000);
    }

    xcb_atom_t atom(const QString& name)
    {
        const QByteArray bytes = name.toLatin1();
        auto* reply = xcb_intern_atom_reply(connection_,
                                            xcb_intern_atom(connection_, 0, quint16(bytes.size()), bytes.constData()),
                                            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_NONE);
        std::free(reply);
        return atom;
    }

    QString nameOf(xcb_atom_t atom)
    {
        if (atom == XCB_NONE)
            return {};
        auto* reply = xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr);
        if (!reply)
            return {};
        const QString name = QString::fromLatin1(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
        std::free(reply);
        return name;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
};

} // namespace mendra::e2e
