#include "home/HomeView.h"

#include "shell/Motion.h"

#include <algorithm>
#include <cmath>

namespace mendra::HomeView {

QString weekLabel(const QDateTime& day, const IsoCalendar& calendar)
{
    return QStringLiteral("Week %1").arg(calendar.week(day).number);
}

QString grouped(qint64 value)
{
    // Not QLocale: its grouping follows the locale data of the system's Qt, and this must not.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return value < 0 ? QLatin1Char('-') + out : out;
}

qint64 countedUp(qint64 count, double progress)
{
    const double p = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    return qint64(std::llround(double(count) * p));
}

Figure figure(FigureKind kind, qint64 count, double progress)
{
    const bool one = count == 1;
    const QString label = kind == FigureKind::fixes
        ? (one ? QStringLiteral("fix") : QStringLiteral("fixes"))
        : (one ? QStringLiteral("word corrected") : QStringLiteral("words corrected"));
    return {grouped(countedUp(count, progress)), label, grouped(count)};
}

double figuresProgress(double t)
{
    return Motion::curve(t / figuresShare);
}

QString footer()
{
    return QStringLiteral("These numbers and your corrections stay on this computer. Only the text you fix is sent, "
                          "to be fixed, with the words from your list that appear in it or closely match it.");
}

QString copyLabel(bool copied)
{
    return copied ? QStringLiteral("Copied") : QStringLiteral("Copy week as image");
}

} // namespace mendra::HomeView
