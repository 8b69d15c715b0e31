#pragma once
#include "capture/CaretLocator.h"
#include "keepmine/KeepHUDModel.h"
#include "shell/KeepMinePanel.h"
#include "windows/PanelSurface.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>

namespace mendra {
class ReduceMotionSetting;
class Sleeper;

// The "Keep mine" card: offers the changes of a delivered fix, or shows a note alone, at the top right of the
// screen under the pointer, without ever taking the keyboard focus. It hides by itself 7 s after it was shown,
// after the pointer left it or after the last Keep, never while the pointer is over it, and at once on its close
// button. Pending hides are recognised by a token, not cancelled.
class KeepHUDController final : public QObject, public KeepMinePanel {
    Q_OBJECT
public:
    using SurfaceFactory = std::function<std::unique_ptr<PanelSurface>(KeepHUDModel&)>;
    // Where the screens are and where the pointer is now.
    struct Desktop {
        std::function<QList<ScreenArea>()> screens;
        std::function<QPoint()> pointer;
    };

    // makeSurface is called once, on the first showing; `hides` times the hides.
    KeepHUDController(Sleeper& hides, const ReduceMotionSetting& motion, SurfaceFactory makeSurface,
                      Desktop desktop, QObject* parent = nullptr);
    ~KeepHUDController() override;

    void offer(const QList<WordEdit>& changes, const std::optional<QString>& note, KeepAction onKeep) override;
    void showNote(const QString& note) override;

    KeepHUDModel& model() { return model_; }
    // Null before the first showing.
    PanelSurface* surface() const { return surface_.get(); }
    qint64 token() const { return token_; }
    bool hovering() const { return hovering_; }

private:
    void present();
    void scheduleHide();
    // Takes the card down; the pointer can no longer be over it.
    void orderOut();

    Sleeper& hides_;
    const ReduceMotionSetting& motion_;
    SurfaceFactory makeSurface_;
    Desktop desktop_;
    KeepHUDModel model_;
    std::unique_ptr<PanelSurface> surface_;
    qint64 token_ = 0;
    bool hovering_ = false;
};

} // namespace mendra
