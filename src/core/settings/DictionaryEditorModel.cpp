#include "settings/DictionaryEditorModel.h"

#include "fix/Settings.h"
#include "words/PersonalDictionary.h"

namespace mendra {

QString DictionaryEditorModel::invalidNote()
{
    return QStringLiteral("Up to %1 characters, with at least one letter or digit.").arg(PersonalDictionary::maxChars);
}

DictionaryEditorModel::DictionaryEditorModel(DictionaryStore store, QStringList entries, QObject* parent)
    : QObject(parent), store_(store), entries_(std::move(entries))
{
    // Whichever preference changed: the list is cheap to read and compared before it is replaced.
    connect(&store_.defaults(), &PreferenceStore::changed, this, &DictionaryEditorModel::reload);
}

void DictionaryEditorModel::setDraft(const QString& draft)
{
    if (draft == draft_)
        return;
    draft_ = draft;
    emit draftChanged();
}

bool DictionaryEditorModel::canAdd() const
{
    for (const QChar c : draft_)
        if (c != u' ' && c != u'\t')
            return true;
    return false;
}

QStringList DictionaryEditorModel::rows() const
{
    return QStringList(entries_.crbegin(), entries_.crend());
}

QString DictionaryEditorModel::countText() const
{
    return QStringLiteral("%1 of %2").arg(entries_.size()).arg(PersonalDictionary::maxEntries);
}

void DictionaryEditorModel::add()
{
    switch (store_.add(draft_)) {
    case DictionaryStore::AddResult::added:
        setDraft(QString());
        setNote(QString());
        break;
    case DictionaryStore::AddResult::alreadyThere:
        setNote(alreadyThereNote);
        break;
    case DictionaryStore::AddResult::invalid:
        setNote(invalidNote());
        break;
    case DictionaryStore::AddResult::full:
        setNote(fullNote);
        break;
    }
    reload();
}

void DictionaryEditorModel::remove(const QString& word)
{
    store_.remove(word);
    reload();
}

void DictionaryEditorModel::setNote(const QString& note)
{
    if (note == note_)
        return;
    note_ = note;
    emit noteChanged();
}

void DictionaryEditorModel::reload()
{
    const QStringList now = MendraSettings::keepWords(store_.defaults());
    if (now == entries_)
        return;
    entries_ = now;
    emit entriesChanged();
}

} // namespace mendra
