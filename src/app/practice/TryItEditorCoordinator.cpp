/*
 * Loads the practice sentence into the view once QML has finished the component, and hands the
 * view to the model. registerView() waits for both completion and a model, so the order in which
 * QML sets the properties does not matter.
 */
#include "practice/TryItEditorCoordinator.h"

#include "practice/PracticeTextView.h"

#include "home/HomeModel.h"
#include "home/TryItCard.h"

namespace mendra {

TryItEditorCoordinator::TryItEditorCoordinator(QObject* parent) : TypoTextCoordinator(parent) {}

QObject* TryItEditorCoordinator::model() const
{
    return model_.data();
}

void TryItEditorCoordinator::setModel(QObject* model)
{
    // An object of another type counts as no model.
    auto* home = qobject_cast<HomeModel*>(model);
    if (model_ == home)
        return;
    model_ = home;
    registerView();
    emit modelChanged();
}

void TryItEditorCoordinator::componentComplete()
{
    complete_ = true;
    if (textView_)
        PracticeTextView(textView_).load(TryItCard::sentence(), lineSpacing);
    remark();
    registerView();
}

QStringList TryItEditorCoordinator::typos() const
{
    return TryItCard::typos();
}

void TryItEditorCoordinator::textViewReplaced(QQuickItem*)
{
    registerView();
}

void TryItEditorCoordinator::registerView()
{
    if (complete_ && model_)
        model_->setTryTextView(textView_.data());
}

} // namespace mendra
