#pragma once
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

// Making views from QML and finding their parts.
namespace mendra::viewtest {

// `qml` (an object of the Mendra.Ui module, QtQuick imported) made in `engine`; null with a failure when it fails.
inline std::unique_ptr<QQuickItem> make(QQmlEngine& engine, const QByteArray& qml, const QVariantMap& properties = {})
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Mendra.Ui\n" + qml, QUrl("qrc:/view-test.qml"));
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
    EXPECT_TRUE(item) << component.errorString().toStdString();
    return item;
}

// The item named `name` in the visual tree under `root` (a repeater's delegates have no object parent).
inline QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace mendra::viewtest
