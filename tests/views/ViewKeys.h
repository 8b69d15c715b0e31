#pragma once
#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWindow>

// Keys for views under test. QTest's own key functions expect a widget application; view tests run a GUI one.
namespace mendra::viewtest {

// A key pressed and released in `window`, delivered as the window system delivers it.
inline void pressKey(QWindow& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&window, &release);
}

} // namespace mendra::viewtest
