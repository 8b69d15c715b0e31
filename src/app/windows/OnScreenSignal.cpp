#include "windows/OnScreenSignal.h"

#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

namespace mendra {

OnScreenSignal::OnScreenSignal(QQuickItem* parent) : QQuickItem(parent) {}

OnScreenSignal::~OnScreenSignal()
{
    unwatch();
}

void OnScreenSignal::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    unwatch();
    if (value.window && !fired_)
        watch(value.window);
}

void OnScreenSignal::watch(QQuickWindow* window)
{
    connections_ << connect(window, &QWindow::visibilityChanged, this, &OnScreenSignal::check);
    connections_ << connect(window, &QQuickWindow::frameSwapped, this, &OnScreenSignal::check);
    // A window already on screen fires on the next turn of the event loop.
    QTimer::singleShot(0, this, &OnScreenSignal::check);
}

void OnScreenSignal::unwatch()
{
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
}

void OnScreenSignal::check()
{
    QQuickWindow* w = window();
    if (fired_ || !w)
        return;
    if (!w->isVisible() || !w->isExposed() || w->visibility() == QWindow::Minimized)
        return;
    fired_ = true;
    unwatch();
    emit onScreen();
}

} // namespace mendra
