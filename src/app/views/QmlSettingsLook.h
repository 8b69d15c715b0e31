#pragma once
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// The Settings window's sizes for its views, as maps of points (SettingsLook): the views draw them and decide
// nothing.
class QmlSettingsLook : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsLook)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static QVariantMap form();
    Q_INVOKABLE static QVariantMap slider();
    Q_INVOKABLE static QVariantMap editor();
};

} // namespace mendra
