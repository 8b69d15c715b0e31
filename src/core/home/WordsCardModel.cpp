/*
 * Turns the personal dictionary into what the words card draws: chips, a line counting the rest,
 * and the recently learned words. The entries are read from edit_ each time, while the learned
 * words are kept in learned_ and renewed when edit_ reports a reload. The static functions work on
 * plain lists, and the overloads without arguments feed them the current state.
 */
#include "home/WordsCardModel.h"

#include <QVariantMap>

namespace mendra {

QString WordsCardModel::Chip::tooltip() const
{
    return learned ? QStringLiteral("Learned from you") : QStringLiteral("Added by you");
}

QString WordsCardModel::Chip::removeLabel() const
{
    return QStringLiteral("Remove ") + word;
}

WordsCardModel::WordsCardModel(DictionaryStore store, QObject* parent)
    : QObject(parent), edit_(store, WordListEdit::homeAlreadyThere), learned_(store.recentlyLearned())
{
    connect(&edit_, &WordListEdit::entriesChanged, this, &WordsCardModel::chipsChanged);
    connect(&edit_, &WordListEdit::reloaded, this, &WordsCardModel::reloadLearned);
}

QList<WordsCardModel::Chip> WordsCardModel::chips(const QStringList& entries, const QStringList& learned)
{
    QList<Chip> out;
    // Entries run oldest first, so the walk starts at the end: with 15 entries it takes indexes 14
    // down to 3 and stops at 12 chips.
    for (qsizetype i = entries.size() - 1; i >= 0 && out.size() < shownChips; --i)
        out.append({entries[i], learned.contains(entries[i])});
    return out;
}

QString WordsCardModel::moreLine(qsizetype entries)
{
    if (entries <= shownChips)
        return {};
    return QStringLiteral("and %1 more in Settings").arg(entries - shownChips);
}

QString WordsCardModel::learnedWords(const QStringList& learned)
{
    return learned.mid(0, shownLearned).join(QStringLiteral(", "));
}

QVariantList WordsCardModel::chipList() const
{
    QVariantList out;
    for (const Chip& chip : chips())
        out.append(QVariantMap{{QStringLiteral("word"), chip.word},
                               {QStringLiteral("learned"), chip.learned},
                               {QStringLiteral("tooltip"), chip.tooltip()},
                               {QStringLiteral("removeLabel"), chip.removeLabel()}});
    return out;
}

QString WordsCardModel::emptyText()
{
    return QStringLiteral("Names, brands and words you always write your way. They are never changed.");
}

void WordsCardModel::reloadLearned()
{
    const QStringList learned = edit_.store().recentlyLearned();
    if (learned == learned_)
        return;
    learned_ = learned;
    emit learnedChanged();
    // Chips carry a learned mark, so a changed learned list alters them even when the entries stay
    // the same.
    emit chipsChanged();
}

} // namespace mendra
