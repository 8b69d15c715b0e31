#pragma once
#include "shell/AppWindowKind.h"
#include "shell/ShellWindow.h"
#include "shell/WindowActivator.h"

#include <QQuickView>
#include <QString>

#include <functional>
#include <optional>

class QQmlEngine;

namespace mendra {

// Every window of the program (setup, Home, Settings): a view in an ordinary window of the desktop's frame with
// only a title and a close button, on the paper colour, exactly as large as its view and not resizable. Brought
// forward, it is centred on the work area of the screen under the pointer with its frame, the title bar never
// above the area. Closing it only hides it; the object stays for the next showing. GUI thread only.
class CorvaneWindow : public QQuickView, public ShellWindow {
    Q_OBJECT
public:
    // The title follows the kind: the product's name, and for Settings its name and " Settings". `activator`
    // may be null: then the window only asks to be activated, as any program does.
    CorvaneWindow(QQmlEngine& engine, AppWindowKind kind, WindowActivator* activator);

    static QString titleOf(AppWindowKind kind);

    AppWindowKind kind() const { return kind_; }
    // Sizes the window to a view that scrolls what does not fit, and fixes that size, now and whenever the view's
    // implicit size changes: the window takes the root item's implicit size and the item the window's. With
    // `toScreen`, the item's `maximumHeight` is first set to the height the screen's work area leaves inside the
    // window's frame; without it, the whole view (for pictures of it). After the view is loaded.
    void fitScrollingView(bool toScreen);
    // The view's load errors; empty when it loaded.
    QString loadErrors() const;

    bool isVisible() const override { return QQuickView::isVisible(); }
    bool isActive() const override { return QQuickView::isActive(); }
    void bringForward() override;
    void close() override { hide(); }

    // Runs when the window goes from the screen, by close() or by the user.
    std::function<void()> onHidden;
    // Runs once a bringForward() is done: the window is shown and its activation asked for (or given up).
    std::function<void()> onForward;

    // Room kept between the window's frame and the edges of the work area, when the window is too tall for it.
    static constexpr int screenMargin = 16;
    // Where a window whose frame is `frame` around a view of `size` goes on `area`: centred, and wherever it does
    // not fit, its frame's top-left corner (with the title bar) on the area.
    static QPoint placement(const QRect& area, QSize size, const QMargins& frame);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Fit { none, scrollingView, scrollingToScreen };

    void activateWhenMapped(int tries);
    // Once the window manager has drawn the frame, the window is placed again when that frame is not the one it
    // was placed for.
    void placeWhenFramed(int tries);
    void fitScrolling();
    // The window on the screen it shows on: sized for it where it scrolls, and placed.
    void place();
    // The frame the window manager draws around the window; a generous guess before it has drawn one.
    QMargins frameRoom() const;

    AppWindowKind kind_;
    WindowActivator* activator_;
    Fit fit_ = Fit::none;
    std::optional<QMargins> placedWith_;        // the frame room the last placement took
    mutable std::optional<QMargins> knownFrame_; // the last frame the window manager drew
};

} // namespace mendra
