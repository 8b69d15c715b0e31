#pragma once
#include "windows/FloatingPanel.h"

#include <functional>
#include <optional>

namespace mendra {
class PillModel;

// The pill's window: 444 x 44, transparent to the mouse, cut to the capsule where no compositor blends it.
class PillPanel final : public FloatingPanel {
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

    QSize fittingSize() override { return size(); }
};

} // namespace mendra
