#include "home/ShareCard.h"

#include "home/HomeView.h"

namespace mendra::ShareCard {

QString eyebrow()
{
    return QStringLiteral("MY WEEK");
}

std::array<Figure, 3> figures(const WeekStats& week)
{
    return {{
        {HomeView::grouped(week.fixes), week.fixes == 1 ? QStringLiteral("fix") : QStringLiteral("fixes")},
        {HomeView::grouped(week.words), QStringLiteral("words checked")},
        {HomeView::grouped(week.corrections),
         week.corrections == 1 ? QStringLiteral("correction") : QStringLiteral("corrections")},
    }};
}

} // namespace mendra::ShareCard
