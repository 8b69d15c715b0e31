/*
 * Supplies the Home view with labels, figures and the copy action, drawn from one model and the
 * inputs given at construction. The formatting is left to HomeView and the image to WeekImage; the
 * state kept here is copied_, which decides the copy button's label. Preference changes flow the
 * other way, through refreshShortcut() into the model.
 */
#include "home/HomePage.h"

#include "home/WeekImage.h"

#include "home/HomeView.h"

namespace mendra {

// tryIt_ reads inputs_, which must therefore stay declared before it: members are initialised in
// declaration order.
HomePage::HomePage(HomeModel& model, Inputs inputs, QObject* parent)
    : QObject(parent),
      model_(model),
      inputs_(std::move(inputs)),
      words_(model.words()),
      tryIt_(*inputs_.defaults, model, inputs_.layout, inputs_.keyboard)
{
    // Any change may be a newly recorded shortcut.
    connect(inputs_.defaults, &PreferenceStore::changed, this, &HomePage::refreshShortcut);
}

QString HomePage::weekLabel() const
{
    // Labels the week by its last recorded day, or by the present moment when there is no
    // activity.
    const auto& days = model_.activity();
    return HomeView::weekLabel(days.empty() ? QDateTime::currentDateTime() : days.back().date, inputs_.calendar);
}

QString HomePage::footer()
{
    return HomeView::footer();
}

double HomePage::introSeconds()
{
    return HomeView::introSeconds;
}

QString HomePage::copyLabel() const
{
    return HomeView::copyLabel(copied_);
}

QVariantMap HomePage::figure(const QString& kind, double progress) const
{
    // A kind other than "fixes" gives the corrected words.
    const bool fixes = kind == QLatin1String("fixes");
    const HomeView::Figure f =
        HomeView::figure(fixes ? HomeView::FigureKind::fixes : HomeView::FigureKind::wordsCorrected,
                         fixes ? model_.week().fixes : model_.week().corrections, progress);
    return {{QStringLiteral("value"), f.value},
            {QStringLiteral("label"), f.label},
            {QStringLiteral("spoken"), f.spoken},
            {QStringLiteral("accessibleLabel"), f.accessibleLabel()}};
}

double HomePage::figuresProgress(double t)
{
    return HomeView::figuresProgress(t);
}

bool HomePage::copyWeek()
{
    const bool copied = inputs_.clipboard && WeekImage::copy(model_.week(), *inputs_.clipboard);
    // Signals on a change of outcome, so two successful copies in a row emit once, and a failure
    // after a success switches the label back.
    if (copied != copied_) {
        copied_ = copied;
        emit copiedChanged();
    }
    return copied;
}

void HomePage::refreshShortcut()
{
    if (inputs_.shortcuts)
        model_.setShortcut(inputs_.shortcuts->shortcut(ShortcutRegistry::Name::fixSelection));
}

} // namespace mendra
