#include "home/HomeModel.h"

#include <QVariantMap>

namespace mendra {

namespace {

// Assigns and signals only a value that differs.
template <typename T, typename Signal>
void assign(HomeModel* model, T& field, const T& value, Signal signal)
{
    if (field == value)
        return;
    field = value;
    emit(model->*signal)();
}

} // namespace

HomeModel::HomeModel(const FixStats& stats, CorrectionTally tally, DictionaryStore words, QObject* parent)
    : QObject(parent),
      week_(stats.thisWeek()),
      kept_(stats.thisWeekKept()),
      streak_(stats.streak()),
      activity_(stats.activity(activityDays)),
      corrections_(tally.mostCommon(correctionRows)),
      words_(words),
      tally_(tally)
{
    setCorrectionsUnreadable(tally_.isUnreadable());
}

void HomeModel::setWeek(const WeekStats& week) { assign(this, week_, week, &HomeModel::weekChanged); }
void HomeModel::setKept(const std::optional<KeptCounts>& kept) { assign(this, kept_, kept, &HomeModel::keptChanged); }
void HomeModel::setStreak(const Streak& streak) { assign(this, streak_, streak, &HomeModel::streakChanged); }

void HomeModel::setActivity(const std::vector<DayCount>& activity)
{
    assign(this, activity_, activity, &HomeModel::activityChanged);
}

void HomeModel::setCorrections(const std::vector<CorrectionCount>& corrections)
{
    assign(this, corrections_, corrections, &HomeModel::correctionsChanged);
}

void HomeModel::setShortcut(const std::optional<HotkeyCombo>& shortcut)
{
    assign(this, shortcut_, shortcut, &HomeModel::shortcutChanged);
}

void HomeModel::setCorrectionsUnreadable(bool unreadable)
{
    assign(this, correctionsUnreadable_, unreadable, &HomeModel::correctionsUnreadableChanged);
}

void HomeModel::clearCorrections()
{
    tally_.clear();
    // Read back rather than assumed: a store that is still unreadable shows as such.
    setCorrections(tally_.mostCommon(correctionRows));
    setCorrectionsUnreadable(tally_.isUnreadable());
}

QString HomeModel::keptRateText() const
{
    return kept_ ? kept_->rateText().value_or(QString()) : QString();
}

QVariantList HomeModel::activityList() const
{
    QVariantList out;
    for (const DayCount& day : activity_)
        out.append(QVariantMap{{QStringLiteral("date"), day.date}, {QStringLiteral("fixes"), day.fixes}});
    return out;
}

QVariantList HomeModel::correctionList() const
{
    QVariantList out;
    for (const CorrectionCount& row : corrections_)
        out.append(QVariantMap{{QStringLiteral("original"), row.original},
                               {QStringLiteral("fixed"), row.fixed},
                               {QStringLiteral("count"), row.count}});
    return out;
}

QVariant HomeModel::shortcutValue() const
{
    if (!shortcut_)
        return QVariant::fromValue(nullptr);
    return QVariantMap{{QStringLiteral("key"), shortcut_->carbonKeyCode},
                       {QStringLiteral("modifiers"), shortcut_->carbonModifiers}};
}

} // namespace mendra
