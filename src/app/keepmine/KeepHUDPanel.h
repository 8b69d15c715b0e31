#pragma once
#include "windows/FloatingPanel.h"

#include <functional>
#include <optional>

namespace mendra {
class KeepHUDModel;

// The "Keep mine" card's window: 324 points wide and as high as the card, taking clicks (its buttons work on the
// first click) but never the keyboard focus; cut to the card where no compositor blends it.
class KeepHUDPanel final : public FloatingPanel {
    Q_OBJECT
public:
    struct Options {
        // Pins the rows' run at this progress instead of playing it (renders).
        std::optional<double> progress;
        // False draws the card at the end of every animation, with no timers.
        bool animate = true;
        // Whether a compositor blends windows now; without one the panel is shaped to the card.
        std::function<bool()> compositing;
    };

    KeepHUDPanel(QQmlEngine& engine, KeepHUDModel& model, Options options);

    QSize fittingSize() override;
};

} // namespace mendra
