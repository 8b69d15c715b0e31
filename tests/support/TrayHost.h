#pragma once
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace mendra::rig {

// One row of a menu read over com.canonical.dbusmenu: its id, its properties and its rows.
struct DBusMenuNode {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuNode> children;

    // The property's value, or the protocol's default when the property is absent.
    QString label() const { return properties.value(QStringLiteral("label")).toString(); }
    bool isSeparator() const { return properties.value(QStringLiteral("type")).toString() == u"separator"; }
    bool visible() const { return properties.value(QStringLiteral("visible"), true).toBool(); }
    bool enabled() const { return properties.value(QStringLiteral("enabled"), true).toBool(); }
    QString toggleType() const { return properties.value(QStringLiteral("toggle-type")).toString(); }
    int toggleState() const { return properties.value(QStringLiteral("toggle-state"), -1).toInt(); }
    // The keys of the shortcut shown beside the label, e.g. {"Control", "Q"}; empty without one.
    QStringList shortcut() const;

    // The first row of that label, here or below; nothing when there is none.
    std::optional<DBusMenuNode> find(const QString& label) const;
    // The labels of the visible rows, separators as "-".
    QStringList visibleLabels() const;
};

// A tray host on the session bus, as a desktop panel is one: it owns org.kde.StatusNotifierWatcher, says that a
// host is registered, keeps the items that register, and reads and drives their menus. GUI thread only; the
// calls it makes block until the item answers (or 5 s pass).
class TrayHost : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    TrayHost();
    ~TrayHost() override;

    // Takes the watcher's name and path; false (with why) when it cannot.
    bool start(QString* whyNot);

    QStringList items() const { return items_; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

    // The menu of the first item: its object path, its whole layout, and an event on one of its rows.
    std::optional<QString> menuPath() const;
    std::optional<DBusMenuNode> layout() const;
    bool aboutToShow(int id = 0) const;
    bool click(int id) const;
    // A click on the first item's icon at (x, y) on the screen.
    bool activate(int x, int y) const;

public slots:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString& service);

signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    // A method of the menu's interface; true when it answered.
    bool callMenu(const QString& method, const QVariantList& arguments) const;

    QStringList items_;
    bool registered_ = false;
};

} // namespace mendra::rig
