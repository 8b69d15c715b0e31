#include "fix/Settings.h"
#include "settings/DictionaryEditorModel.h"
#include "support/MemoryPreferenceStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace mendra;

namespace {

const QString invalid = QStringLiteral("Up to 64 characters, with at least one letter or digit.");

struct Editor {
    explicit Editor(const QStringList& stored = {})
    {
        if (!stored.isEmpty())
            defaults.setStringArray(MendraSettings::keepWordsKey, stored);
        model = std::make_unique<DictionaryEditorModel>(DictionaryStore(defaults), MendraSettings::keepWords(defaults));
    }

    void type(const QString& text) { model->setDraft(text); }
    QStringList stored() const { return defaults.stringArray(MendraSettings::keepWordsKey).value_or(QStringList{}); }

    MemoryPreferenceStore defaults;
    std::unique_ptr<DictionaryEditorModel> model;
};

} // namespace

TEST(DictionaryEditor, AddingAnswersWithTheNoteAndKeepsARefusedWordInTheField)
{
    Editor editor({"Anna"});
    DictionaryEditorModel& model = *editor.model;
    const QString sixtyFive(65, u'a');
    const struct {
        const char* name;
        QString typed;
        QString draftAfter;
        QString note;
        QStringList stored;
    } steps[] = {
        {"a padded name is stored trimmed and clears the field", QStringLiteral("  Corvane \t"), QString(), QString(),
         {"Anna", "Corvane"}},
        {"the same name again", QStringLiteral("Corvane"), QStringLiteral("Corvane"),
         QStringLiteral("Already in your dictionary."), {"Anna", "Corvane"}},
        {"in other letters it is another word", QStringLiteral("corvane"), QString(), QString(),
         {"Anna", "Corvane", "corvane"}},
        {"65 letters", sixtyFive, sixtyFive, invalid, {"Anna", "Corvane", "corvane"}},
        {"punctuation only", QStringLiteral("?!"), QStringLiteral("?!"), invalid, {"Anna", "Corvane", "corvane"}},
        {"spaces only (Return: the button is off)", QStringLiteral("   "), QStringLiteral("   "), invalid,
         {"Anna", "Corvane", "corvane"}},
        {"a good word clears the note", QStringLiteral("Mendra"), QString(), QString(),
         {"Anna", "Corvane", "corvane", "Mendra"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        editor.type(step.typed);
        model.add();
        EXPECT_EQ(model.draft(), step.draftAfter);
        EXPECT_EQ(model.note(), step.note);
        EXPECT_EQ(model.hasNote(), !step.note.isEmpty());
        EXPECT_EQ(editor.stored(), step.stored);
        EXPECT_EQ(model.entries(), step.stored);
    }
    EXPECT_EQ(model.rows(), (QStringList{"Mendra", "corvane", "Corvane", "Anna"})) << "newest first";
    EXPECT_EQ(model.countText(), QStringLiteral("4 of 1000"));
    EXPECT_EQ(DictionaryEditorModel::removeLabel("Anna"), QStringLiteral("Remove Anna"));
}

TEST(DictionaryEditor, TheAddButtonWantsMoreThanSpacesAndTabs)
{
    Editor editor;
    const std::pair<const char16_t*, bool> drafts[] = {
        {u"", false}, {u"  \t ", false}, {u"a", true}, {u" a ", true}, {u"\n", true}, {u"\u00A0", true},
    };
    for (const auto& [text, enabled] : drafts) {
        editor.type(QString::fromUtf16(text));
        EXPECT_EQ(editor.model->canAdd(), enabled);
    }
    // A line break enables the button and is then refused by the store.
    editor.type(QStringLiteral("\n"));
    editor.model->add();
    EXPECT_EQ(editor.model->note(), invalid);
}

TEST(DictionaryEditor, AFullListRefusesUntilAWordIsRemovedAndTheNoteStaysUntilTheNextAdd)
{
    QStringList thousand;
    for (int i = 0; i < 1000; ++i)
        thousand.append(QStringLiteral("word%1").arg(i));
    Editor editor(thousand);
    DictionaryEditorModel& model = *editor.model;
    EXPECT_EQ(model.countText(), QStringLiteral("1000 of 1000"));

    editor.type(QStringLiteral("Corvane"));
    model.add();
    EXPECT_EQ(model.note(), QStringLiteral("Full: remove a word first."));
    EXPECT_EQ(model.draft(), QStringLiteral("Corvane"));

    model.remove(QStringLiteral("word0"));
    EXPECT_EQ(model.countText(), QStringLiteral("999 of 1000"));
    EXPECT_EQ(model.note(), QStringLiteral("Full: remove a word first.")) << "removing leaves the note";
    editor.type(QStringLiteral("Corvane!"));
    EXPECT_EQ(model.note(), QStringLiteral("Full: remove a word first.")) << "so does typing";

    model.add();
    EXPECT_TRUE(model.note().isEmpty());
    EXPECT_EQ(model.rows().first(), QStringLiteral("Corvane!"));
    EXPECT_EQ(model.countText(), QStringLiteral("1000 of 1000"));
}

TEST(DictionaryEditor, TheListFollowsWordsAddedElsewhere)
{
    Editor editor({"Anna"});
    DictionaryEditorModel& model = *editor.model;
    QSignalSpy listed(&model, &DictionaryEditorModel::entriesChanged);

    // Learned during a fix, or added from Home: through the same store, so at the end of the list.
    DictionaryStore(editor.defaults).add(QStringLiteral("Mendra"));
    EXPECT_EQ(model.rows(), (QStringList{"Mendra", "Anna"}));
    EXPECT_EQ(listed.count(), 1);

    // Other preferences change: the list is read again but only replaced when it differs.
    editor.defaults.setBool(MendraSettings::soundKey, true);
    editor.defaults.setStringArray(MendraSettings::keepWordsKey, {" Anna", "Mendra", "Anna"});
    EXPECT_EQ(listed.count(), 1) << "the same list once normalised";

    editor.defaults.remove(MendraSettings::keepWordsKey);
    EXPECT_EQ(model.rows(), QStringList{});
    EXPECT_EQ(model.countText(), QStringLiteral("0 of 1000"));
    EXPECT_EQ(DictionaryEditorModel::emptyText(), QStringLiteral("No words yet"));
    EXPECT_EQ(listed.count(), 2);
}

TEST(DictionaryEditor, TheFirstListIsTheOneItIsBuiltWith)
{
    MemoryPreferenceStore defaults;
    defaults.setStringArray(MendraSettings::keepWordsKey, {"Anna"});
    DictionaryEditorModel model(DictionaryStore(defaults), {"Given"});
    EXPECT_EQ(model.rows(), QStringList{"Given"});
    EXPECT_EQ(model.placeholder(), QStringLiteral("Add a word or name"));
    EXPECT_EQ(model.fieldTitle(), QStringLiteral("Add a word"));
    EXPECT_EQ(model.addLabel(), QStringLiteral("Add"));
}
