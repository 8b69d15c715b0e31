#pragma once
#include "pill/PillModel.h"
#include "shell/PillPresenter.h"
#include "windows/PanelSurface.h"

#include <QObject>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace mendra {
class CaretLocator;
class ReduceMotionSetting;

// The application's one pill presenter: puts each state on screen next to the caret, changes a visible pill in
// place, and takes it down a moment after hidden (once the capsule has faded), unless another state came first.
class PillController final : public QObject, public PillPresenter {
    Q_OBJECT
public:
    using SurfaceFactory = std::function<std::unique_ptr<PanelSurface>(PillModel&)>;

    static constexpr QSize panelSize{444, 44};
    static constexpr int takeDownDelayMs = 250;

    // makeSurface is called once, on the first show.
    PillController(CaretLocator& caret, const ReduceMotionSetting& motion, SurfaceFactory makeSurface,
                   QObject* parent = nullptr);
    ~PillController() override;

    void show(const PillState& state) override;

    // While set, the pill goes next to the rectangle it returns (global coordinates) rather than the caret;
    // practice runs point it at their own text view.
    std::function<std::optional<QRect>()> anchor;

    PillModel& model() { return model_; }
    // Null before the first show.
    PanelSurface* surface() const { return surface_.get(); }

private:
    QPoint origin();

    CaretLocator& caret_;
    const ReduceMotionSetting& motion_;
    SurfaceFactory makeSurface_;
    PillModel model_;
    std::unique_ptr<PanelSurface> surface_;
    QTimer hideWork_;
};

} // namespace mendra
