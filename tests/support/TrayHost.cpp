/*
 * Plays the desktop's tray on the session bus: it owns the StatusNotifierWatcher name, collects
 * the items that register and operates the first of them. start must succeed before an item can
 * register, and until one has, the requests return nullopt or false. Menu requests ask the item
 * for its menu path each time, then call that object. These calls block, each for at most
 * callTimeoutMs.
 */
#include "TrayHost.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDateTime>

namespace mendra::rig {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");
constexpr int callTimeoutMs = 5000;

// A node is a structure of id, property map and an array of variants, each variant holding a child
// of the same shape; hence the recursion. The reads must follow that order, and each begin needs
// its matching end.
DBusMenuNode readNode(const QDBusArgument& arg)
{
    DBusMenuNode node;
    arg.beginStructure();
    arg >> node.id >> node.properties;
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        node.children << readNode(child.variant().value<QDBusArgument>());
    }
    arg.endArray();
    arg.endStructure();
    return node;
}

// The item's service and the path it was registered with (a service name alone means the usual path).
std::pair<QString, QString> itemAddress(const QString& registered)
{
    // A bare path names no service. RegisterStatusNotifierItem puts the sender in front of such
    // paths before it stores them.
    if (registered.startsWith(u'/'))
        return {QString(), registered};
    // ":1.42/org/example/Item" splits into ":1.42" and "/org/example/Item".
    const qsizetype slash = registered.indexOf(u'/');
    if (slash > 0)
        return {registered.left(slash), registered.mid(slash)};
    return {registered, QStringLiteral("/StatusNotifierItem")};
}

} // namespace

// The property is a list of chords, each a list of key names. They are joined into one flat list,
// so [["Control", "S"]] gives Control, S; without the property the list is empty.
QStringList DBusMenuNode::shortcut() const
{
    const QVariant value = properties.value(QStringLiteral("shortcut"));
    if (!value.isValid())
        return {};
    const QDBusArgument arg = value.value<QDBusArgument>();
    QStringList keys;
    arg.beginArray();
    while (!arg.atEnd()) {
        QStringList chord;
        arg >> chord;
        keys << chord;
    }
    arg.endArray();
    return keys;
}

// Searches depth first, beginning with this node, and returns the first match. The result is a
// copy with its whole subtree, so it stays valid after the layout is gone.
std::optional<DBusMenuNode> DBusMenuNode::find(const QString& wanted) const
{
    if (label() == wanted)
        return *this;
    for (const DBusMenuNode& child : children)
        if (auto found = child.find(wanted))
            return found;
    return std::nullopt;
}

// Looks at direct children only; entries of submenus are not listed.
QStringList DBusMenuNode::visibleLabels() const
{
    QStringList labels;
    for (const DBusMenuNode& child : children)
        if (child.visible())
            labels << (child.isSeparator() ? QStringLiteral("-") : child.label());
    return labels;
}

TrayHost::TrayHost() = default;

TrayHost::~TrayHost()
{
    // Set only when start went all the way through; a failed start has already withdrawn what it
    // registered.
    if (!registered_)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(watcherPath);
    bus.unregisterService(watcherService);
}

bool TrayHost::start(QString* whyNot)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        *whyNot = QStringLiteral("no session bus: ") + bus.lastError().message();
        return false;
    }
    // The object is exported before the name is claimed, so a program that reacts to the name
    // appearing finds the watcher already there. `whyNot` must point to a string, as each failure
    // writes to it.
    if (!bus.registerObject(watcherPath, this,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties
                                | QDBusConnection::ExportAllSignals)) {
        *whyNot = QStringLiteral("cannot register the watcher object: ") + bus.lastError().message();
        return false;
    }
    if (!bus.registerService(watcherService)) {
        *whyNot = QStringLiteral("cannot own the watcher's name: ") + bus.lastError().message();
        bus.unregisterObject(watcherPath);
        return false;
    }
    registered_ = true;
    return true;
}

void TrayHost::RegisterStatusNotifierItem(const QString& service)
{
    // Some items give only a path: theirs is the sender's name.
    const QString name = service.startsWith(u'/') ? message().service() + service : service;
    // An item that registers again is kept once, in its first place, but the signal is still sent.
    if (!items_.contains(name))
        items_ << name;
    emit StatusNotifierItemRegistered(name);
}

void TrayHost::RegisterStatusNotifierHost(const QString&)
{
    emit StatusNotifierHostRegistered();
}

std::optional<QString> TrayHost::menuPath() const
{
    if (items_.isEmpty())
        return std::nullopt;
    const auto [service, path] = itemAddress(items_.constFirst());
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Menu");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // Get wraps the property in a variant, here with an object path inside. Another type converts
    // to an empty path, which counts as no menu.
    const QVariant menu = reply.arguments().constFirst().value<QDBusVariant>().variant();
    const QString menuPath = menu.value<QDBusObjectPath>().path();
    if (menuPath.isEmpty())
        return std::nullopt;
    return menuPath;
}

std::optional<DBusMenuNode> TrayHost::layout() const
{
    const auto path = menuPath();
    if (!path)
        return std::nullopt;
    const QString service = itemAddress(items_.constFirst()).first;
    QDBusMessage call = QDBusMessage::createMethodCall(service, *path, menuInterface, QStringLiteral("GetLayout"));
    // Asks from the root (0), to unlimited depth (-1), and with an empty name list for all
    // properties. The reply holds a revision and then the tree, hence two arguments and index 1
    // below.
    call << 0 << -1 << QStringList();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return std::nullopt;
    return readNode(reply.arguments()[1].value<QDBusArgument>());
}

// True means that the item answered, not that it said its menu needs an update.
bool TrayHost::aboutToShow(int id) const
{
    return callMenu(QStringLiteral("AboutToShow"), {id});
}

bool TrayHost::click(int id) const
{
    // The C++ types set the D-Bus signature: int, string, variant, unsigned 32-bit time. Without
    // the uint cast the seconds would go out as a 64-bit number.
    return callMenu(QStringLiteral("Event"), {id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(QString())),
                                              uint(QDateTime::currentSecsSinceEpoch())});
}

bool TrayHost::activate(int x, int y) const
{
    if (items_.isEmpty())
        return false;
    const auto [service, path] = itemAddress(items_.constFirst());
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.kde.StatusNotifierItem"),
                                                       QStringLiteral("Activate"));
    call << x << y;
    return QDBusConnection::sessionBus().call(call, QDBus::Block, callTimeoutMs).type()
        == QDBusMessage::ReplyMessage;
}

// Success is any ordinary reply; an error reply or a timeout gives false. What the reply contains
// is not looked at.
bool TrayHost::callMenu(const QString& method, const QVariantList& arguments) const
{
    const auto path = menuPath();
    if (!path)
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(itemAddress(items_.constFirst()).first, *path, menuInterface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, callTimeoutMs).type()
        == QDBusMessage::ReplyMessage;
}

} // namespace mendra::rig
