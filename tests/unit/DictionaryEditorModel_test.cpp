#include "fix/Settings.h"
#include "settings/DictionaryEditorModel.h"
#include "support/MemoryPreferenceStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace mendra;

// The add-and-remove flow itself is the shared word list's (WordListEdit_test); here what the Settings editor
// adds to it.
TEST(DictionaryEditor, ListsTheWordsNewestFirstInItsOwnWords)
{
    MemoryPreferenceStore defaults;
    defaults.setStringArray(MendraSettings::keepWordsKey, {"Anna", "Corvane"});
    DictionaryEditorModel editor((DictionaryStore(defaults)));
    WordListEdit& edit = *editor.edit();
    EXPECT_EQ(editor.rows(), (QStringList{"Corvane", "Anna"}));
    EXPECT_EQ(edit.countText(), QStringLiteral("2 of 1000"));

    // A padded name is stored trimmed and becomes the first row; the same name again keeps it in the field.
    edit.setDraft(QStringLiteral("  Mendra \t"));
    edit.add();
    EXPECT_EQ(editor.rows().first(), QStringLiteral("Mendra"));
    EXPECT_TRUE(edit.draft().isEmpty());
    edit.setDraft(QStringLiteral("Mendra"));
    edit.add();
    EXPECT_EQ(edit.noteText(), QStringLiteral("Already in your dictionary."));
    EXPECT_EQ(edit.draft(), QStringLiteral("Mendra"));

    EXPECT_EQ(editor.placeholder(), QStringLiteral("Add a word or name"));
    EXPECT_EQ(editor.fieldTitle(), QStringLiteral("Add a word"));
    EXPECT_EQ(editor.addLabel(), QStringLiteral("Add"));
    EXPECT_EQ(editor.emptyText(), QStringLiteral("No words yet"));
    EXPECT_EQ(DictionaryEditorModel::removeLabel("Anna"), QStringLiteral("Remove Anna"));
}

TEST(DictionaryEditor, TheRowsFollowWordsAddedAndRemovedElsewhere)
{
    MemoryPreferenceStore defaults;
    defaults.setStringArray(MendraSettings::keepWordsKey, {"Anna"});
    DictionaryEditorModel editor((DictionaryStore(defaults)));
    QSignalSpy listed(&editor, &DictionaryEditorModel::rowsChanged);

    // Learned during a fix, or added from Home: through the same store, so at the end of the list.
    DictionaryStore(defaults).add(QStringLiteral("Mendra"));
    EXPECT_EQ(editor.rows(), (QStringList{"Mendra", "Anna"}));
    EXPECT_EQ(listed.count(), 1);

    // Another preference changes: nothing to redraw.
    defaults.setBool(MendraSettings::soundKey, true);
    EXPECT_EQ(listed.count(), 1);

    defaults.remove(MendraSettings::keepWordsKey);
    EXPECT_EQ(editor.rows(), QStringList{});
    EXPECT_EQ(editor.edit()->countText(), QStringLiteral("0 of 1000"));
    EXPECT_EQ(listed.count(), 2);
}
