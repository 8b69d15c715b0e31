#pragma once
#include "words/DictionaryStore.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace mendra {

// The personal dictionary as the Settings window edits it: the typed word, a one-line note that explains a
// refused word, the words newest first, and their count against the limit. Words are added and removed only
// through the DictionaryStore; the list is read back after each and after every change of the preferences, so a
// word added elsewhere (Home, the status menu, learning after a fix) shows at once. The note changes only on an
// add; the typed word is cleared only by one that succeeded. GUI thread only.
class DictionaryEditorModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY draftChanged)
    Q_PROPERTY(QString note READ note NOTIFY noteChanged)
    Q_PROPERTY(bool hasNote READ hasNote NOTIFY noteChanged)
    Q_PROPERTY(QStringList rows READ rows NOTIFY entriesChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY entriesChanged)
    Q_PROPERTY(QString fieldTitle READ fieldTitle CONSTANT)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(QString addLabel READ addLabel CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)

public:
    static inline const QString alreadyThereNote = QStringLiteral("Already in your dictionary.");
    static QString invalidNote();
    static inline const QString fullNote = QStringLiteral("Full: remove a word first.");

    // `entries`: the list to show first, as the dictionary was when the window was built.
    DictionaryEditorModel(DictionaryStore store, QStringList entries, QObject* parent = nullptr);

    const QString& draft() const { return draft_; }
    void setDraft(const QString& draft);
    // The typed word holds something besides spaces and tabs.
    bool canAdd() const;
    const QString& note() const { return note_; }
    bool hasNote() const { return !note_.isEmpty(); }
    // Oldest first, as stored.
    const QStringList& entries() const { return entries_; }
    // Newest first, as listed.
    QStringList rows() const;
    // "3 of 1000".
    QString countText() const;

    static QString fieldTitle() { return QStringLiteral("Add a word"); }
    static QString placeholder() { return QStringLiteral("Add a word or name"); }
    static QString addLabel() { return QStringLiteral("Add"); }
    static QString emptyText() { return QStringLiteral("No words yet"); }
    Q_INVOKABLE static QString removeLabel(const QString& word) { return QStringLiteral("Remove ") + word; }

    // Hands the typed word to the store as typed and shows the answer.
    Q_INVOKABLE void add();
    // At once, without asking; the note stays.
    Q_INVOKABLE void remove(const QString& word);

signals:
    void draftChanged();
    void noteChanged();
    void entriesChanged();

private:
    void setNote(const QString& note);
    void reload();

    DictionaryStore store_;
    QStringList entries_;
    QString draft_;
    QString note_;
};

} // namespace mendra
