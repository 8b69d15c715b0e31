/*
 * Ties a practice text view to the model and to the marks under its misspelt words. The properties
 * may be set in any order, so each setter stores its value and then registers or re-marks with
 * whatever is already there; componentComplete() loads the sentence and does both once more.
 */
#include "TryItEditorCoordinator.h"

#include "PracticeTextView.h"

#include "home/HomeModel.h"
#include "home/TryItCard.h"
#include "words/TypoMarks.h"

namespace mendra {

TryItEditorCoordinator::TryItEditorCoordinator(QObject* parent) : QObject(parent) {}

QObject* TryItEditorCoordinator::model() const
{
    return model_.data();
}

void TryItEditorCoordinator::setModel(QObject* model)
{
    auto* home = qobject_cast<HomeModel*>(model);
    if (model_ == home)
        return;
    model_ = home;
    registerView();
    emit modelChanged();
}

void TryItEditorCoordinator::setTextView(QQuickItem* textView)
{
    if (textView_ == textView)
        return;
    // Drops the old view's connection, so its later edits no longer trigger a re-mark.
    if (textView_)
        disconnect(textView_, nullptr, this, nullptr);
    textView_ = textView;
    if (textView_)
        connect(textView_, SIGNAL(textChanged()), this, SLOT(remark()));
    registerView();
    emit textViewChanged();
}

void TryItEditorCoordinator::setSquiggles(SquiggleLayoutManager* squiggles)
{
    if (squiggles_ == squiggles)
        return;
    squiggles_ = squiggles;
    remark();
    emit squigglesChanged();
}

void TryItEditorCoordinator::componentComplete()
{
    complete_ = true;
    if (textView_)
        PracticeTextView(textView_).load(TryItCard::sentence(), lineSpacing);
    remark();
    registerView();
}

void TryItEditorCoordinator::remark()
{
    if (!squiggles_)
        return;
    squiggles_->setTypoRanges(
        TypoMarks::ranges(TryItCard::typos(), PracticeTextView(textView_).value().value_or(QString())));
    squiggles_->update();
}

void TryItEditorCoordinator::registerView()
{
    // Waits for completion, so the model first gets the view after the sentence is loaded; a null
    // view is passed on too, in place of the earlier one.
    if (complete_ && model_)
        model_->setTryTextView(textView_.data());
}

} // namespace mendra
