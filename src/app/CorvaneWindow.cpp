/*
 * Gives a QML view a fixed-size, centred desktop window that outlives being closed. Once a source
 * is loaded, fitToView ties the window's size to the root item. bringForward then places, shows
 * and raises the window, and activateWhenMapped polls until it is exposed before handing its id to
 * the activator. A close request becomes a hide, so both ways of closing end in the visibility
 * signal that runs onHidden.
 */
#include "CorvaneWindow.h"

#include "Palette.h"
#include "ViewErrors.h"

#include "shell/Brand.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace mendra {

CorvaneWindow::CorvaneWindow(QQmlEngine& engine, AppWindowKind kind, WindowActivator* activator)
    : QQuickView(&engine, nullptr), kind_(kind), activator_(activator)
{
    setColor(Palette::paper());
    setTitle(titleOf(kind));
    // A title and a close button; no minimise, maximise or resize.
    setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
             | Qt::MSWindowsFixedSizeDialogHint);
    setResizeMode(QQuickView::SizeViewToRootObject);
    connect(this, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible && onHidden)
            onHidden();
    });
}

QString CorvaneWindow::titleOf(AppWindowKind kind)
{
    switch (kind) {
    case AppWindowKind::setup:
    case AppWindowKind::home:
        return Brand::name;
    case AppWindowKind::settings:
        return Brand::name + QStringLiteral(" Settings");
    }
    return Brand::name;
}

void CorvaneWindow::fitToView()
{
    QQuickItem* root = rootObject();
    if (!root)
        return;
    // Rounding up keeps a fractional edge inside the window: a root of 320.4 by 200 gives 321 by
    // 200. Equal minimum and maximum sizes are what hold the window at that size.
    const auto fit = [this, root] {
        const QSize size(qCeil(root->width()), qCeil(root->height()));
        setMinimumSize(size);
        setMaximumSize(size);
        resize(size);
    };
    fit();
    // The window follows its view, and only the view.
    connect(root, &QQuickItem::widthChanged, this, fit);
    connect(root, &QQuickItem::heightChanged, this, fit);
}

QString CorvaneWindow::loadErrors() const
{
    return describeErrors(errors());
}

void CorvaneWindow::bringForward()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // screenAt returns null when the pointer lies on no screen.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        setScreen(screen);
        placedOn(screen);
        const QRect area = screen->availableGeometry();
        setPosition(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    requestActivate();
    activateWhenMapped(0);
}

void CorvaneWindow::activateWhenMapped(int tries)
{
    const auto done = [this] {
        if (onForward)
            onForward();
    };
    // With no activator, the requestActivate() in bringForward is the only request, so there is
    // nothing to wait for.
    if (!activator_)
        return done();
    // The window manager takes a request only for a window it manages: one it has put on the screen.
    if (isExposed()) {
        activator_->activate(winId());
        return done();
    }
    // Forty waits of 25 ms end the polling after about a second, and a window hidden meanwhile
    // ends it at the next turn. onForward still runs in both cases.
    if (tries >= 40 || !QQuickView::isVisible())
        return done();
    QPointer<CorvaneWindow> self(this);
    QTimer::singleShot(25, this, [self, tries] {
        if (self)
            self->activateWhenMapped(tries + 1);
    });
}

void CorvaneWindow::closeEvent(QCloseEvent* event)
{
    // Kept for the next showing: hidden, never torn down.
    event->ignore();
    hide();
}

} // namespace mendra
