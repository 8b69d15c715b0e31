/*
 * Recomputes the typo ranges from the view's whole text on each textChanged and passes them to the
 * squiggle layer, replacing the earlier ones. A new view is followed only after the old one is
 * disconnected, so one view at a time drives remark().
 */
#include "practice/TypoTextCoordinator.h"

#include "practice/PracticeTextView.h"

#include "words/TypoMarks.h"

namespace mendra {

TypoTextCoordinator::TypoTextCoordinator(QObject* parent) : QObject(parent) {}

void TypoTextCoordinator::setTextView(QQuickItem* textView)
{
    if (textView_ == textView)
        return;
    QQuickItem* previous = textView_.data();
    if (previous)
        disconnect(previous, nullptr, this, nullptr);
    textView_ = textView;
    if (textView_)
        connect(textView_, SIGNAL(textChanged()), this, SLOT(remark()));
    textViewReplaced(previous);
    emit textViewChanged();
}

void TypoTextCoordinator::setSquiggles(SquiggleLayoutManager* squiggles)
{
    if (squiggles_ == squiggles)
        return;
    squiggles_ = squiggles;
    remark();
    emit squigglesChanged();
}

void TypoTextCoordinator::remark()
{
    if (!squiggles_)
        return;
    // Text that cannot be read counts as empty.
    squiggles_->setTypoRanges(TypoMarks::ranges(typos(), PracticeTextView(textView_).value().value_or(QString())));
    squiggles_->update();
}

} // namespace mendra
