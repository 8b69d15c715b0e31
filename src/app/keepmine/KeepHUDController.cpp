/*
 * Fills the card's model, puts the surface on screen and times its removal. An offer or a note
 * goes into the model first, then present() sizes, places and raises the surface and starts a
 * countdown. The model's callbacks lead back here when the user closes the card, moves the pointer
 * or keeps a word. A countdown takes the card down only if token_ still has the value it was given
 * and the pointer is outside.
 */
#include "keepmine/KeepHUDController.h"

#include "shell/KeepHUDLayout.h"
#include "shell/ReduceMotionSetting.h"
#include "support/Sleeper.h"

#include <QPointer>

namespace mendra {

KeepHUDController::KeepHUDController(Sleeper& hides, const ReduceMotionSetting& motion, SurfaceFactory makeSurface,
                                     Desktop desktop, QObject* parent)
    : QObject(parent), hides_(hides), motion_(motion), makeSurface_(std::move(makeSurface)),
      desktop_(std::move(desktop))
{
    // Callbacks hold a guarded pointer, so one that runs after the controller is gone returns at
    // once.
    QPointer<KeepHUDController> self(this);
    model_.onClose = [self] {
        if (!self)
            return;
        // The countdown still running no longer matches, so it ends without a second orderOut().
        ++self->token_;
        self->orderOut();
    };
    model_.onHover = [self](bool inside) {
        if (!self)
            return;
        // Entering stops no countdown: one that runs out meanwhile sees the flag and returns, and
        // leaving starts a full new one.
        self->hovering_ = inside;
        if (!inside)
            self->scheduleHide();
    };
}

KeepHUDController::~KeepHUDController() = default;

void KeepHUDController::offer(const QList<WordEdit>& changes, const std::optional<QString>& note, KeepAction onKeep)
{
    // An empty offer leaves a card that is already up, and its countdown, as they are; the note
    // passed with it is dropped too.
    if (changes.isEmpty())
        return;
    model_.setOffer(note, changes);
    QPointer<KeepHUDController> self(this);
    model_.onKeep = [self, onKeep = std::move(onKeep)](const WordEdit& change) {
        const QString text = onKeep(change);
        if (self)
            self->scheduleHide();
        return text;
    };
    present();
}

void KeepHUDController::showNote(const QString& note)
{
    model_.setNote(note);
    present();
}

void KeepHUDController::present()
{
    model_.setReduceMotion(motion_.reduceMotion());
    if (!surface_)
        surface_ = makeSurface_(model_);
    const QSize size = surface_->fittingSize();
    const QList<ScreenArea> screens = desktop_.screens ? desktop_.screens() : QList<ScreenArea>();
    const QPoint pointer = desktop_.pointer ? desktop_.pointer() : QPoint();
    // Without any screen the card shows wherever the panel stands.
    if (const auto origin = KeepHUDLayout::origin(size, screens, pointer))
        surface_->setFrame(QRect(*origin, size));
    surface_->orderFront();
    scheduleHide();
}

void KeepHUDController::scheduleHide()
{
    // If token_ is 4, this countdown holds 5. A Keep before it ends makes token_ 6, so the first
    // finds 6 instead of 5 and returns, and the second one takes the card down.
    const qint64 scheduled = ++token_;
    runAfter(hides_, KeepHUDLayout::hideDelayMs, this, [this, scheduled] {
        if (token_ != scheduled || hovering_)
            return;
        ++token_;
        orderOut();
    });
}

void KeepHUDController::orderOut()
{
    if (surface_)
        surface_->orderOut();
    // Reset here because a card taken down under the pointer may report no leaving, and a flag
    // left true would make later countdowns return without hiding.
    hovering_ = false;
}

} // namespace mendra
