#pragma once
#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace mendra {

// Key caps for views: a shortcut's caps, and the user's trigger as caps, read from the preferences and the
// keyboard of the engine's view context each time they are asked for.
class QmlKeyCapTexts : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KeyCapTexts)
    QML_SINGLETON
public:
    static QmlKeyCapTexts* create(QQmlEngine* qml, QJSEngine*);

    // A shortcut is a map {key: virtual key code, modifiers: hot-key modifier bits}; null or undefined for none.
    Q_INVOKABLE QStringList caps(const QVariant& shortcut) const;
    // tap: "section", "option", "command", "off" or "key". {caps, label}.
    Q_INVOKABLE QVariantMap triggerCaps(const QString& tap, const QVariant& shortcut) const;

private:
    explicit QmlKeyCapTexts(QQmlEngine* engine) : engine_(engine) {}
    QQmlEngine* engine_;
};

} // namespace mendra
