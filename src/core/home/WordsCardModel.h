#pragma once
#include "words/WordListEdit.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace mendra {

// What the Home words card shows of the personal dictionary: the add field and its note (the shared word-list
// flow), up to 12 chips of the newest words, a line for the rest, the count against the limit, and the words
// recently learned from the user's own put-backs. Follows every change of the preferences. GUI thread only.
class WordsCardModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(mendra::WordListEdit* edit READ edit CONSTANT)
    // [{word, learned, tooltip, removeLabel}], newest first.
    Q_PROPERTY(QVariantList chips READ chipList NOTIFY chipsChanged)
    // "and 3 more in Settings", or empty.
    Q_PROPERTY(QString moreLine READ moreLine NOTIFY chipsChanged)
    Q_PROPERTY(QStringList learned READ learned NOTIFY learnedChanged)
    // The first four learned words joined, or empty.
    Q_PROPERTY(QString learnedWords READ learnedWords NOTIFY learnedChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString learnedPrefix READ learnedPrefix CONSTANT)
public:
    static constexpr int shownChips = 12;
    static constexpr int shownLearned = 4;

    struct Chip {
        QString word;
        bool learned = false;
        QString tooltip() const;
        QString removeLabel() const;
        bool operator==(const Chip&) const = default;
    };

    // `store` and its preferences must outlive the model.
    explicit WordsCardModel(DictionaryStore store, QObject* parent = nullptr);

    WordListEdit* edit() { return &edit_; }
    const QStringList& learned() const { return learned_; }

    // The chips of `entries` (oldest first): the last 12, newest first, each marked when it is in `learned`.
    static QList<Chip> chips(const QStringList& entries, const QStringList& learned);
    // "and 1 more in Settings" for 13 words; nothing for 12 or fewer.
    static QString moreLine(qsizetype entries);
    static QString learnedWords(const QStringList& learned);

    QList<Chip> chips() const { return chips(edit_.entries(), learned_); }
    QVariantList chipList() const;
    QString moreLine() const { return moreLine(edit_.entries().size()); }
    QString learnedWords() const { return learnedWords(learned_); }
    static QString title() { return QStringLiteral("Your words"); }
    static QString emptyText();
    static QString learnedPrefix() { return QStringLiteral("Learned from you: "); }
    static QString placeholder() { return QStringLiteral("Add a word or name"); }

signals:
    void chipsChanged();
    void learnedChanged();

private:
    void reloadLearned();

    WordListEdit edit_;
    QStringList learned_;
};

} // namespace mendra
