#include "settings/DictionaryEditorModel.h"

namespace mendra {

DictionaryEditorModel::DictionaryEditorModel(DictionaryStore store, QObject* parent)
    : QObject(parent), edit_(store, WordListEdit::settingsAlreadyThere)
{
    connect(&edit_, &WordListEdit::entriesChanged, this, &DictionaryEditorModel::rowsChanged);
}

QStringList DictionaryEditorModel::rows() const
{
    const QStringList& entries = edit_.entries();
    return QStringList(entries.crbegin(), entries.crend());
}

} // namespace mendra
