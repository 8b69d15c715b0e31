#pragma once
#include <QMetaObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// Fires `onScreen` once, the first time its window is shown, not minimised and has drawn a frame: X11 tells
// whether a window is mapped and exposed, not whether others cover it, so exposed stands for "really on screen".
class OnScreenSignal : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool fired READ fired NOTIFY onScreen)
public:
    explicit OnScreenSignal(QQuickItem* parent = nullptr);
    ~OnScreenSignal() override;

    bool fired() const { return fired_; }

signals:
    void onScreen();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void watch(QQuickWindow* window);
    void unwatch();
    void check();

    bool fired_ = false;
    QList<QMetaObject::Connection> connections_;
};

} // namespace mendra
