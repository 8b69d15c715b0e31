#pragma once
#include "shell/AppWindowKind.h"
#include "shell/ShellWindow.h"
#include "shell/WindowActivator.h"

#include <QQuickView>
#include <QString>

#include <functional>

class QQmlEngine;
class QScreen;

namespace mendra {

// Every window of the program (setup, Home, Settings): a view in an ordinary window of the desktop's frame with
// only a title and a close button, on the paper colour, exactly as large as its view and not resizable. Closing it
// only hides it; the object stays for the next showing. GUI thread only.
class CorvaneWindow : public QQuickView, public ShellWindow {
    Q_OBJECT
public:
    // The title follows the kind: the product's name, and for Settings its name and " Settings". `activator`
    // may be null: then the window only asks to be activated, as any program does.
    CorvaneWindow(QQmlEngine& engine, AppWindowKind kind, WindowActivator* activator);

    static QString titleOf(AppWindowKind kind);

    AppWindowKind kind() const { return kind_; }
    // Sizes the window to its view's root item and fixes that size, now and whenever the item's size changes;
    // after the view is loaded.
    void fitToView();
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

protected:
    void closeEvent(QCloseEvent* event) override;
    // On the screen it is about to show on, before it is centred there.
    virtual void placedOn(QScreen* /*screen*/) {}

private:
    void activateWhenMapped(int tries);

    AppWindowKind kind_;
    WindowActivator* activator_;
};

} // namespace mendra
