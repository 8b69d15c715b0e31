#pragma once
#include "windows/PanelSurface.h"

#include <QQuickView>

#include <functional>

namespace mendra {

// A floating panel's window: frameless, above every other window (full-screen ones too) on every workspace, never
// focused and never activating the application, whether or not it takes clicks. Its view's root item tells where
// its shape lies (`shapeBounds`, `shapeRadius`: a rounded rectangle, negative radius for a capsule); where no
// compositor blends the window, the window is cut to that shape so its transparent corners do not show black, and
// the root's `shaped` is set so it draws no shadow and crisp edges the cut follows exactly.
class FloatingPanel : public QQuickView, public PanelSurface {
    Q_OBJECT
public:
    struct Window {
        QString title;
        QString source;         // the view's QML file
        QVariantMap properties; // its initial properties
        bool takesClicks = false;
        // Whether a compositor blends windows now.
        std::function<bool()> compositing;
    };

    FloatingPanel(QQmlEngine& engine, const Window& window);

    bool isShown() const override { return isVisible(); }
    void setFrame(const QRect& frame) override { setGeometry(frame); }
    void orderFront() override;
    void orderOut() override { hide(); }

    // The view's errors, empty when it loaded.
    QString loadErrors() const;

private slots:
    // Follows the shape as it grows, shrinks and scales.
    void updateMask();

private:
    std::function<bool()> compositing_;
    bool shaped_ = false;
};

} // namespace mendra
