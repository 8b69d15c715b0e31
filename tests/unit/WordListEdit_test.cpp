/*
 * Runs the word list editor against a preference store in memory and checks what a user would see
 * after each step: the draft, the note, the entries and the count line. The fixture seeds the
 * store, builds an editor on it and reads the list back through MendraSettings, so the editor's
 * view and the stored list can be compared. Tests set a draft first and then call add(), which
 * either takes the word and empties the field or leaves the draft and sets a note. The last test
 * writes to the same preferences from outside the editor and counts the signals that follow.
 */
#include "fix/Settings.h"
#include "support/MemoryPreferenceStore.h"
#include "support/QtPrinters.h"
#include "words/WordListEdit.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace mendra;

namespace {

// Counts from zero, so numbered(1000) ends at word999: it fills the list, already holds "word7"
// and lacks "fresh".
QStringList numbered(int n)
{
    QStringList words;
    for (int i = 0; i < n; ++i)
        words << QStringLiteral("word%1").arg(i);
    return words;
}

// The tests compare whole strings, so a change to the editor's wording has to be made here too.
// This one note answers empty, blank, overlong and punctuation-only drafts alike.
const QString invalidNote = QStringLiteral("Up to 64 characters, with at least one letter or digit.");
const QString fullNote = QStringLiteral("Full: remove a word first.");

class WordListEditTest : public ::testing::Test {
protected:
    // Replaces the fixture's editor, so a reference from an earlier call must not be used after
    // the next one. An empty list is not written: whatever the store already holds under the key
    // then stays.
    WordListEdit& make(const QStringList& stored = {}, const QString& alreadyThere = WordListEdit::homeAlreadyThere)
    {
        if (!stored.isEmpty())
            defaults.setStringArray(MendraSettings::keepWordsKey, stored);
        edit = std::make_unique<WordListEdit>(DictionaryStore(defaults), alreadyThere);
        return *edit;
    }
    // Reads past the editor, so a test notices when a word shows in the entries but was not saved.
    QStringList stored() const { return MendraSettings::keepWords(defaults); }

    // Declared before the editor that is built on it, so the editor is destroyed first.
    MemoryPreferenceStore defaults;
    std::unique_ptr<WordListEdit> edit;
};

} // namespace

// Each refusal leaves the draft in the field and says why; each window words a duplicate its own way.
TEST_F(WordListEditTest, AdditionsAnswerWithTheirNotes)
{
    const struct {
        const char* name;
        QStringList stored;
        QString draft;
        QString alreadyThere;
        // No value means the word is taken; the loop then also expects an empty field.
        std::optional<QString> note;
        QStringList after;
    } cases[] = {
        {"a new word", {"Acme"}, "  Corvane \n", WordListEdit::homeAlreadyThere, std::nullopt, {"Acme", "Corvane"}},
        {"a listed word (Home)", {"Acme"}, "Acme", WordListEdit::homeAlreadyThere, "Already in your words.",
         {"Acme"}},
        {"a listed word (Settings)", {"Acme"}, "Acme", WordListEdit::settingsAlreadyThere,
         "Already in your dictionary.", {"Acme"}},
        {"another case is another word", {"Acme"}, "acme", WordListEdit::homeAlreadyThere, std::nullopt,
         {"Acme", "acme"}},
        {"empty", {"Acme"}, "", WordListEdit::homeAlreadyThere, invalidNote, {"Acme"}},
        {"spaces only", {"Acme"}, "   \t", WordListEdit::homeAlreadyThere, invalidNote, {"Acme"}},
        {"65 letters", {"Acme"}, QString(65, QLatin1Char('a')), WordListEdit::homeAlreadyThere, invalidNote,
         {"Acme"}},
        {"punctuation only", {"Acme"}, "?!", WordListEdit::homeAlreadyThere, invalidNote, {"Acme"}},
        {"a new word when full", numbered(1000), "fresh", WordListEdit::homeAlreadyThere, fullNote, numbered(1000)},
        // The store checks validity and duplicates before room.
        {"an invalid word when full", numbered(1000), "--", WordListEdit::homeAlreadyThere, invalidNote,
         numbered(1000)},
        {"a listed word when full", numbered(1000), "word7", WordListEdit::homeAlreadyThere,
         "Already in your words.", numbered(1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, and make() skips an empty list, so without this a case with
        // nothing stored would start with the words of the case before.
        defaults.remove(MendraSettings::keepWordsKey);
        WordListEdit& words = make(c.stored, c.alreadyThere);
        words.setDraft(c.draft);
        words.add();
        EXPECT_EQ(words.note(), c.note);
        EXPECT_EQ(words.hasNote(), c.note.has_value());
        // A refused draft comes back untrimmed: three spaces and a tab stay exactly that. Only the
        // stored word is trimmed, as "Corvane" is in the first case.
        EXPECT_EQ(words.draft(), c.note ? c.draft : QString());
        EXPECT_EQ(words.entries(), c.after);
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(words.countText(), QStringLiteral("%1 of 1000").arg(c.after.size()));
    }
}

TEST_F(WordListEditTest, OnlyAnAdditionClearsTheNote)
{
    // Two words, so that one can be the duplicate and the other can be removed and added again
    // later.
    WordListEdit& words = make({"Acme", "Zeta"});
    words.setDraft(QStringLiteral("Acme"));
    words.add();
    ASSERT_EQ(words.note(), WordListEdit::homeAlreadyThere);

    // Editing the field or removing a word leaves it.
    words.setDraft(QStringLiteral("Acm"));
    words.remove(QStringLiteral("Zeta"));
    EXPECT_EQ(words.note(), WordListEdit::homeAlreadyThere);
    EXPECT_EQ(words.entries(), QStringList{"Acme"});

    // A later refusal replaces it; a success clears field and note.
    words.setDraft(QString());
    // The empty draft is refused as invalid, so the note changes from the duplicate's text to this
    // one.
    words.add();
    EXPECT_EQ(words.note(), invalidNote);
    // Zeta was removed above, so it no longer counts as a duplicate and goes to the end of the
    // list.
    words.setDraft(QStringLiteral("Zeta"));
    words.add();
    EXPECT_FALSE(words.hasNote());
    EXPECT_EQ(words.draft(), QString());
    EXPECT_EQ(words.entries(), (QStringList{"Acme", "Zeta"}));
}

TEST_F(WordListEditTest, AFullListTakesAWordAgainOnceOneIsRemoved)
{
    WordListEdit& words = make(numbered(1000));
    EXPECT_EQ(words.countText(), QStringLiteral("1000 of 1000"));
    words.setDraft(QStringLiteral("fresh"));
    words.add();
    EXPECT_EQ(words.note(), fullNote);
    words.remove(QStringLiteral("word0"));
    // Room alone does not clear the note: the list is at 999, yet the text stays until the next
    // add().
    EXPECT_EQ(words.note(), fullNote);
    EXPECT_EQ(words.countText(), QStringLiteral("999 of 1000"));
    // The draft is not set again: the refusal left "fresh" in the field, and this second try
    // brings the list from 999 back to 1000.
    words.add();
    EXPECT_FALSE(words.hasNote());
    EXPECT_EQ(words.entries().last(), QStringLiteral("fresh"));
    EXPECT_EQ(words.count(), 1000);
}

TEST_F(WordListEditTest, TheAddButtonWantsMoreThanSpacesAndTabs)
{
    // The button's test is looser than that of add(): a lone "-" enables it although it has no
    // letter or digit, and so does a newline, which is neither space nor tab.
    const struct {
        const char* draft;
        bool enabled;
    } cases[] = {{"", false}, {"   ", false}, {" \t ", false}, {" a ", true}, {"-", true}, {"\n", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draft);
        EXPECT_EQ(WordListEdit::canAdd(QString::fromUtf8(c.draft)), c.enabled);
    }
    WordListEdit& words = make();
    QSignalSpy spy(&words, &WordListEdit::draftChanged);
    words.setDraft(QStringLiteral("x"));
    // Setting the same text again must not signal, hence one signal for two calls.
    words.setDraft(QStringLiteral("x"));
    EXPECT_TRUE(words.canAdd());
    EXPECT_EQ(spy.count(), 1);
}

// Words added or removed by any other writer show at once; a change that leaves the list as it was redraws
// nothing.
TEST_F(WordListEditTest, FollowsEveryWriterAndSignalsOnlyRealChanges)
{
    WordListEdit& words = make({"Acme"});
    QSignalSpy changed(&words, &WordListEdit::entriesChanged);
    QSignalSpy reloaded(&words, &WordListEdit::reloaded);

    // A second store over the same preferences stands for another writer. No event loop runs
    // before the checks, so the editor has to follow within the call.
    DictionaryStore(defaults).add(QStringLiteral("Learned"));
    EXPECT_EQ(words.entries(), (QStringList{"Acme", "Learned"}));
    EXPECT_EQ(changed.count(), 1);

    // Taken as a starting point because the number of reloads so far is not fixed; the unrelated
    // key must add at least one while entriesChanged stays at 1.
    const int before = reloaded.count();
    defaults.setBool(MendraSettings::soundKey, true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_GT(reloaded.count(), before);

    // A list stored in another shape reads as empty.
    defaults.setString(MendraSettings::keepWordsKey, QStringLiteral("not a list"));
    EXPECT_EQ(words.entries(), QStringList());
    EXPECT_EQ(words.countText(), QStringLiteral("0 of 1000"));
}
