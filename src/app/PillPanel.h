#pragma once
#include "PillSurface.h"

#include <QQuickView>

#include <functional>
#include <optional>

namespace mendra {
class PillModel;

// The pill's window: 444 x 44, frameless, above every other window (full-screen ones too) on every workspace,
// never focused, never activated, and transparent to the mouse. Where no compositor blends it, its shape is cut
// to the capsule so the transparent corners do not show black.
class PillPanel final : public QQuickView, public PillSurface {
    Q_OBJECT
public:
    struct Options {
        // Pins the check mark and the rolling count at this progress instead of playing them (renders).
        std::optional<double> settle;
        // Pins the working dots' clock at this many seconds (renders).
        std::optional<double> dotsTime;
        // Whether a compositor blends windows now; without one the panel is shaped to the capsule.
        std::function<bool()> compositing;
    };

    PillPanel(QQmlEngine& engine, PillModel& model, Options options);

    bool isShown() const override { return isVisible(); }
    void moveTo(QPoint topLeft) override { setPosition(topLeft); }
    void orderFront() override;
    void orderOut() override { hide(); }

    // The view's errors, empty when it loaded.
    QString loadErrors() const;

private slots:
    // Follows the capsule as it grows, shrinks and scales.
    void updateMask();

private:
    Options options_;
    bool shaped_ = false;
};

} // namespace mendra
