/*
 * Keeps a text view and the setup model in step: when either arrives or changes, update()
 * registers the view and loads the sample if it differs from the one last loaded. Nothing is
 * loaded by update() before componentComplete(), which does the first load itself if both are
 * present. A live editor takes the focus through focusSoon() at the start, and at once after a
 * later sample change.
 */
#include "practice/PracticeEditorCoordinator.h"

#include "practice/PracticeTextView.h"

#include "setup/SetupModel.h"

#include <QKeyEvent>
#include <QTimer>

namespace mendra {

PracticeEditorCoordinator::PracticeEditorCoordinator(QObject* parent) : TypoTextCoordinator(parent) {}

QObject* PracticeEditorCoordinator::model() const
{
    return model_.data();
}

void PracticeEditorCoordinator::setModel(QObject* model)
{
    // An object of another type casts to null and so clears the model.
    auto* setup = qobject_cast<SetupModel*>(model);
    if (model_ == setup)
        return;
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = setup;
    if (model_)
        connect(model_, &SetupModel::sampleChanged, this, &PracticeEditorCoordinator::update);
    update();
    emit modelChanged();
}

void PracticeEditorCoordinator::textViewReplaced(QQuickItem* previous)
{
    if (previous)
        previous->removeEventFilter(this);
    if (textView_)
        textView_->installEventFilter(this);
    update();
}

void PracticeEditorCoordinator::setLive(bool live)
{
    if (live_ == live)
        return;
    live_ = live;
    emit liveChanged();
    // A box made live once it is complete (a loader sets it after making it) takes the focus then.
    if (live_ && complete_ && model_ && textView_)
        focusSoon();
}

void PracticeEditorCoordinator::componentComplete()
{
    // Set before the early return, so that a model or view arriving later is loaded through
    // update().
    complete_ = true;
    if (!model_ || !textView_)
        return;
    load(model_->sample());
    model_->practiceTextView = textView_.data();
    if (live_)
        focusSoon();
}

void PracticeEditorCoordinator::update()
{
    if (!complete_ || !model_ || !textView_)
        return;
    model_->practiceTextView = textView_.data();
    // sample_ is empty before the first load and then equals no sample, so the load goes ahead.
    if (sample_ == model_->sample())
        return;
    load(model_->sample());
    if (live_ && textView_->window())
        PracticeTextView(textView_).focus();
}

void PracticeEditorCoordinator::focusSoon()
{
    // With this object as context, the call is dropped if the coordinator is deleted first.
    QTimer::singleShot(0, this, [this] {
        PracticeTextView view(textView_);
        if (view.item() && view.item()->window())
            view.focus();
        view.selectAll();
    });
}

void PracticeEditorCoordinator::load(TrySample sample)
{
    // typos() answers from sample_, so it is set before remark().
    sample_ = sample;
    PracticeTextView view(textView_);
    view.load(sample.text(), lineSpacing);
    remark();
    view.selectAll();
}

QStringList PracticeEditorCoordinator::typos() const
{
    return sample_ ? sample_->typos() : QStringList();
}

void PracticeEditorCoordinator::insertNewline()
{
    if (model_)
        model_->primary();
}

bool PracticeEditorCoordinator::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the event here, so the text edit never sees Return, even when there is
    // no model.
    if (watched == textView_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            insertNewline();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mendra
