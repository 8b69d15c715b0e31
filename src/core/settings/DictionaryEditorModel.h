#pragma once
#include "words/DictionaryStore.h"
#include "words/WordListEdit.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace mendra {

// The personal dictionary as the Settings window edits it: the shared add-and-remove flow (the typed word, the
// note that explains a refused word, in the Settings window's own words for a word already listed), the words
// newest first, their count against the limit, and the editor's texts. Follows every change of the preferences,
// so a word added elsewhere shows at once. GUI thread only.
class DictionaryEditorModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(mendra::WordListEdit* edit READ edit CONSTANT)
    Q_PROPERTY(QStringList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QString fieldTitle READ fieldTitle CONSTANT)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(QString addLabel READ addLabel CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)

public:
    // `store` and its preferences must outlive the model.
    explicit DictionaryEditorModel(DictionaryStore store, QObject* parent = nullptr);

    WordListEdit* edit() { return &edit_; }
    // Newest first, as listed.
    QStringList rows() const;

    static QString fieldTitle() { return QStringLiteral("Add a word"); }
    static QString placeholder() { return QStringLiteral("Add a word or name"); }
    static QString addLabel() { return QStringLiteral("Add"); }
    static QString emptyText() { return QStringLiteral("No words yet"); }
    Q_INVOKABLE static QString removeLabel(const QString& word) { return QStringLiteral("Remove ") + word; }

signals:
    void rowsChanged();

private:
    WordListEdit edit_;
};

} // namespace mendra
