#pragma once
#include "words/DictionaryStore.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace mendra {

// Adding and removing words of the personal dictionary from a window: the add field's draft, the note that
// says why the last addition was refused, and the words as last read (oldest first), kept in step with every
// change of the preferences by any writer. The Home words card and the Settings dictionary editor both run it;
// each words the note for a word already listed its own way. GUI thread only.
class WordListEdit : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY draftChanged)
    Q_PROPERTY(QString note READ noteText NOTIFY noteChanged)
    Q_PROPERTY(bool hasNote READ hasNote NOTIFY noteChanged)
    Q_PROPERTY(QStringList entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(int count READ count NOTIFY entriesChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY entriesChanged)
public:
    static inline const QString homeAlreadyThere = QStringLiteral("Already in your words.");
    static inline const QString settingsAlreadyThere = QStringLiteral("Already in your dictionary.");

    // Reads the words at once. `store` and its preferences must outlive this.
    WordListEdit(DictionaryStore store, QString alreadyThereNote, QObject* parent = nullptr);

    const QString& draft() const { return draft_; }
    void setDraft(const QString& draft);
    // The Add button's state: the draft holds something besides spaces and tabs. Return adds regardless.
    bool canAdd() const { return canAdd(draft_); }
    const std::optional<QString>& note() const { return note_; }
    QString noteText() const { return note_.value_or(QString()); }
    bool hasNote() const { return note_.has_value(); }
    const QStringList& entries() const { return entries_; }
    int count() const { return int(entries_.size()); }
    QString countText() const { return countText(entries_.size()); }
    DictionaryStore& store() { return store_; }

    // Offers the draft, untrimmed, to the store: an added word clears the draft and the note; a refusal keeps
    // the draft and says why. Reloads either way.
    Q_INVOKABLE void add();
    // Removes every entry equal to `word` at once, without asking; the note stays.
    Q_INVOKABLE void remove(const QString& word);
    // Reads the words again and takes them only when they differ, so an unchanged list redraws nothing.
    void reload();

    static bool canAdd(const QString& draft);
    // The note for an addition's result; nothing for an added word.
    static std::optional<QString> note(DictionaryStore::AddResult result, const QString& alreadyThereNote);
    // "3 of 1000".
    static QString countText(qsizetype count);

signals:
    void draftChanged();
    void noteChanged();
    void entriesChanged();
    // After every reload, changed or not: the moment to re-read what goes with the words.
    void reloaded();

private:
    void setNote(std::optional<QString> note);

    DictionaryStore store_;
    QString alreadyThereNote_;
    QString draft_;
    std::optional<QString> note_;
    QStringList entries_;
};

} // namespace mendra
