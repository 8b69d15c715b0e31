#include "windows/CorvaneWindow.h"

#include "drawing/Palette.h"
#include "views/ViewErrors.h"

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

void CorvaneWindow::fitScrollingView(bool toScreen)
{
    QQuickItem* root = rootObject();
    if (!root)
        return;
    fit_ = toScreen ? Fit::scrollingToScreen : Fit::scrollingView;
    // The view is as high as the screen allows and scrolls within it: the window sizes the view, not the view
    // the window.
    setResizeMode(QQuickView::SizeRootObjectToView);
    connect(root, &QQuickItem::implicitWidthChanged, this, &CorvaneWindow::fitScrolling);
    connect(root, &QQuickItem::implicitHeightChanged, this, &CorvaneWindow::fitScrolling);
    fitScrolling();
}

void CorvaneWindow::fitScrolling()
{
    QQuickItem* root = rootObject();
    if (!root)
        return;
    const QScreen* here = screen();
    const QMargins frame = frameRoom();
    if (here && fit_ == Fit::scrollingToScreen) {
        const int room = here->availableGeometry().height() - frame.top() - frame.bottom() - 2 * screenMargin;
        if (room > 0)
            root->setProperty("maximumHeight", room);
    }
    const QSize size(qCeil(root->implicitWidth()), qCeil(root->implicitHeight()));
    const bool grew = size.height() > height();
    setMinimumSize(size);
    setMaximumSize(size);
    resize(size);
    // A window that grew on the screen moves up as far as it must to stay on the work area.
    if (here && grew && QQuickView::isVisible()) {
        const QRect area = here->availableGeometry();
        const QRect outer(framePosition(), size.grownBy(frame));
        if (outer.bottom() > area.bottom())
            setFramePosition({outer.x(), std::max(area.top(), area.bottom() + 1 - outer.height())});
    }
}

QPoint CorvaneWindow::placement(const QRect& area, QSize size, const QMargins& frame)
{
    const QSize outer = size.grownBy(frame);
    // Centred; where it does not fit, the title bar's corner stays on the area and the rest goes past the far edge.
    return {std::max(area.left(), area.left() + (area.width() - outer.width()) / 2),
            std::max(area.top(), area.top() + (area.height() - outer.height()) / 2)};
}

QMargins CorvaneWindow::frameRoom() const
{
    // A frame's title bar and borders, as wide as those of common window managers or wider.
    static constexpr QMargins guess(8, 40, 8, 8);
    const QMargins drawn = frameMargins();
    if (!drawn.isNull())
        knownFrame_ = drawn;
    // A hidden window has no frame; the one it had comes back with it.
    return knownFrame_.value_or(guess);
}

void CorvaneWindow::place()
{
    const QScreen* here = screen();
    if (!here)
        return;
    placedWith_ = frameRoom();
    if (fit_ == Fit::scrollingToScreen)
        fitScrolling();
    setFramePosition(placement(here->availableGeometry(), size(), *placedWith_));
}

QString CorvaneWindow::loadErrors() const
{
    return describeErrors(errors());
}

void CorvaneWindow::bringForward()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        setScreen(screen);
        place();
    }
    show();
    raise();
    requestActivate();
    activateWhenMapped(0);
    placeWhenFramed(0);
}

void CorvaneWindow::placeWhenFramed(int tries)
{
    if (!QQuickView::isVisible() || !placedWith_)
        return;
    // Placed before the window manager framed it: placed again once the real frame is known.
    if (!frameMargins().isNull()) {
        if (frameRoom() != *placedWith_)
            place();
        return;
    }
    if (tries >= 80) // no frame comes: no window manager
        return;
    QPointer<CorvaneWindow> self(this);
    QTimer::singleShot(25, this, [self, tries] {
        if (self)
            self->placeWhenFramed(tries + 1);
    });
}

void CorvaneWindow::activateWhenMapped(int tries)
{
    const auto done = [this] {
        if (onForward)
            onForward();
    };
    if (!activator_)
        return done();
    // The window manager takes a request only for a window it manages: one it has put on the screen.
    if (isExposed()) {
        activator_->activate(winId());
        return done();
    }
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
