/*
 * Holds the card's content and derives from it what the view reads, leaving wording, limits and
 * geometry to KeepHUDLayout. changes_ is the whole offer in order, while rows_ maps a change to
 * the answer it got, so a row counts as kept once its change is a key there. The setters store
 * everything before they emit, so a view that reads back on the signal finds one consistent state.
 * User actions go out through the callbacks, and keep() also records the answer that comes back.
 */
#include "keepmine/KeepHUDModel.h"

#include "shell/KeepHUDLayout.h"

namespace mendra {

void KeepHUDModel::setOffer(const std::optional<QString>& note, const QList<WordEdit>& changes)
{
    message_ = note;
    changes_ = changes;
    rows_.clear();
    ++generation_;
    emit contentChanged();
    emit rowsChanged();
}

void KeepHUDModel::setNote(const QString& note)
{
    message_ = note;
    // The answers in rows_ outlive this, but setOffer() clears them before any change can be
    // listed again.
    changes_.clear();
    emit contentChanged();
    emit rowsChanged();
}

std::optional<KeepHUDModel::Row> KeepHUDModel::row(const WordEdit& change) const
{
    const auto it = rows_.find(change);
    if (it == rows_.end())
        return std::nullopt;
    return *it;
}

QString KeepHUDModel::title() const
{
    return KeepHUDLayout::title(!changes_.isEmpty());
}

int KeepHUDModel::rowCount() const
{
    return KeepHUDLayout::visibleRows(changes_.size());
}

QVariantList KeepHUDModel::rows() const
{
    QVariantList out;
    // Bounded by the rows drawn, not by the offer: five changes give three maps, and moreLine() is
    // worked out from the full count.
    for (int i = 0; i < rowCount(); ++i) {
        const WordEdit& change = changes_[i];
        const auto state = row(change);
        out.append(QVariantMap{
            {QStringLiteral("original"), change.change.original},
            {QStringLiteral("fixed"), change.change.fixed},
            {QStringLiteral("kept"), state.has_value()},
            {QStringLiteral("result"), state ? state->kept : QString()},
            {QStringLiteral("hint"), KeepHUDLayout::keepHint(change.change.original)},
        });
    }
    return out;
}

QString KeepHUDModel::moreLine() const
{
    return KeepHUDLayout::moreLine(changes_.size()).value_or(QString());
}

double KeepHUDModel::runSeconds() const
{
    return KeepHUDLayout::runSeconds(rowCount());
}

void KeepHUDModel::setReduceMotion(bool reduce)
{
    // The controller calls this at each showing, so the check keeps unchanged values from
    // notifying the view.
    if (reduce == reduceMotion_)
        return;
    reduceMotion_ = reduce;
    emit reduceMotionChanged();
}

QVariantMap KeepHUDModel::rowFrame(int index, double x) const
{
    // x is the progress of the whole run; rowProgress() turns it into this row's own progress from
    // its index and the number of rows.
    const auto f = KeepHUDLayout::rowFrame(KeepHUDLayout::rowProgress(x, index, rowCount()));
    return {
        {QStringLiteral("strike"), f.strike},
        {QStringLiteral("arrowOpacity"), f.arrowOpacity},
        {QStringLiteral("arrowOffsetX"), f.arrowOffsetX},
        {QStringLiteral("resolve"), f.resolve},
    };
}

QVariantList KeepHUDModel::wordWidths(double struck, double fixed, double room) const
{
    const auto [s, f] = KeepHUDLayout::wordWidths(struck, fixed, room);
    return {s, f};
}

void KeepHUDModel::keep(int index)
{
    // With five changes index 3 is refused although changes_[3] exists, because only three rows
    // have a button.
    if (index < 0 || index >= rowCount())
        return;
    // A copy, because onKeep may lead to a new offer that replaces changes_, and a reference into
    // the list would then dangle.
    const WordEdit change = changes_[index];
    if (rows_.contains(change))
        return; // its button is gone
    const QString text = onKeep(change);
    // The offer may have been replaced while the shell put the word back.
    if (!changes_.contains(change))
        return;
    rows_.insert(change, Row{text});
    emit rowsChanged();
}

void KeepHUDModel::close()
{
    onClose();
}

void KeepHUDModel::hover(bool inside)
{
    onHover(inside);
}

} // namespace mendra
