/*
 * Keeps a window's copy of the dictionary words in step with the preferences. Additions and
 * removals go to the store first, and reload then reads the list back, so entries_ is never edited
 * directly. The same reload answers the preferences' changed signal, which brings in words written
 * elsewhere. The setters emit their signals only on a real change.
 */
#include "words/WordListEdit.h"

#include "fix/Settings.h"
#include "words/PersonalDictionary.h"

namespace mendra {

WordListEdit::WordListEdit(DictionaryStore store, QString alreadyThereNote, QObject* parent)
    : QObject(parent),
      store_(store),
      alreadyThereNote_(std::move(alreadyThereNote)),
      entries_(MendraSettings::keepWords(store.defaults()))
{
    // Words come from elsewhere too: "Keep mine", learning, the other window, another process.
    connect(&store_.defaults(), &PreferenceStore::changed, this, &WordListEdit::reload);
}

void WordListEdit::setDraft(const QString& draft)
{
    // Setting the same text emits nothing, so a two-way binding settles instead of echoing.
    if (draft == draft_)
        return;
    draft_ = draft;
    emit draftChanged();
}

void WordListEdit::add()
{
    const DictionaryStore::AddResult result = store_.add(draft_);
    if (result == DictionaryStore::AddResult::added)
        setDraft(QString());
    // Set on success too, where the empty result clears the note of an earlier refusal.
    setNote(note(result, alreadyThereNote_));
    reload();
}

void WordListEdit::remove(const QString& word)
{
    store_.remove(word);
    reload();
}

void WordListEdit::reload()
{
    const QStringList words = MendraSettings::keepWords(store_.defaults());
    if (words != entries_) {
        // Stored before the signal, so that a slot calling entries() sees the new list.
        entries_ = words;
        emit entriesChanged();
    }
    emit reloaded();
}

// An empty draft gives false; a line break or any other character besides space and tab gives
// true.
bool WordListEdit::canAdd(const QString& draft)
{
    for (const QChar c : draft)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return true;
    return false;
}

std::optional<QString> WordListEdit::note(DictionaryStore::AddResult result, const QString& alreadyThereNote)
{
    switch (result) {
    case DictionaryStore::AddResult::added:
        return std::nullopt;
    case DictionaryStore::AddResult::alreadyThere:
        return alreadyThereNote;
    case DictionaryStore::AddResult::invalid:
        return QStringLiteral("Up to %1 characters, with at least one letter or digit.")
            .arg(PersonalDictionary::maxChars);
    case DictionaryStore::AddResult::full:
        return QStringLiteral("Full: remove a word first.");
    }
    return std::nullopt;
}

QString WordListEdit::countText(qsizetype count)
{
    return QStringLiteral("%1 of %2").arg(count).arg(PersonalDictionary::maxEntries);
}

void WordListEdit::setNote(std::optional<QString> note)
{
    // No note and an empty note are different values here.
    if (note == note_)
        return;
    note_ = std::move(note);
    emit noteChanged();
}

} // namespace mendra
