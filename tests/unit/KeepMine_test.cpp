/*
 * Checks how original words are put back into a box that holds the fixed text. WordChanges::edits
 * compares the two texts and gives edits placed in the fixed one; a KeepMineSession knows the box,
 * the range the fixed text takes up in it and that text, and keep() applies one edit. A restore
 * updates the session's range and text, so later edits, which still carry their first places, have
 * to go through the same session. KeepMine::note turns the outcome and the dictionary's answer
 * into the sentence to show.
 */
#include "fakes/FakeTextTarget.h"
#include "support/QtPrinters.h"
#include "words/KeepMine.h"
#include "words/KeepMineSession.h"
#include "words/WordChanges.h"

#include <gtest/gtest.h>

using namespace mendra;
using KeepMine::Outcome;
using AddResult = DictionaryStore::AddResult;

namespace mendra::KeepMine {
// GoogleTest finds this through argument-dependent lookup, so it has to stand in the namespace of
// Outcome. The names are indexed by the enum's value and must keep the order of Outcome::Kind.
void PrintTo(const Outcome& o, std::ostream* os)
{
    const char* kinds[] = {"restored", "unverified", "notRestored"};
    *os << kinds[int(o.kind)];
    if (o.kind == Outcome::Kind::restored)
        *os << "(" << o.range.location << "+" << o.range.length << ", \"" << qPrintable(o.text) << "\")";
}
} // namespace mendra::KeepMine

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A box holding `prefix`, the fixed text and "!", with a session over the fixed text.
struct Fixture {
    // The session's range starts at the length of the prefix, 6 for "Note: ", and leaves out the
    // closing "!". Members are initialised in the order of their declaration, so box has to be
    // declared before session, which takes it.
    Fixture(const char* before, const char* fixed, const char* prefix = "Note: ")
        : edits(WordChanges::edits(u(before), u(fixed))),
          box(std::make_shared<fakes::FakeTextTarget>(u(prefix) + u(fixed) + u("!"))),
          session(box, {u(prefix).size(), u(fixed).size()}, u(fixed))
    {
    }

    // The edit whose original word is `original`.
    WordEdit edit(const char* original) const
    {
        for (const WordEdit& e : edits)
            if (e.change.original == u(original))
                return e;
        // ADD_FAILURE marks the test as failed but goes on; the fatal FAIL cannot be used in a
        // function that returns a value.
        ADD_FAILURE() << "no edit of " << original;
        return {};
    }

    QList<WordEdit> edits;
    std::shared_ptr<fakes::FakeTextTarget> box;
    KeepMineSession session;
};

} // namespace

TEST(KeepMineSession, PutsBackWordsInAnyOrder)
{
    Fixture f("teh cat colur", "the cat color");
    ASSERT_EQ(f.edits.size(), 2);
    // Places count from the start of the fixed text, not of the box, where color begins at 14.
    EXPECT_EQ(f.edit("colur").at, (TextSpan{8, 5}));

    // The outcome gives the range and text of the whole session, not of the word. colur is as long
    // as color, so the range stays {6, 13}.
    EXPECT_EQ(f.session.keep(f.edit("colur")), Outcome::restored({6, 13}, u("the cat colur")));
    EXPECT_EQ(f.session.keep(f.edit("teh")), Outcome::restored({6, 13}, u("teh cat colur")));
    EXPECT_EQ(f.box->value, u("Note: teh cat colur!"));
    // Just the word is written each time, never the whole text.
    EXPECT_EQ(f.box->writes, (QStringList{u("colur"), u("teh")}));
}

TEST(KeepMineSession, EarlierPutBacksMoveLaterWords)
{
    {
        Fixture f("colour and flavour", "color and flavor");
        EXPECT_EQ(f.edit("flavour").at, (TextSpan{10, 6}));
        EXPECT_EQ(f.session.keep(f.edit("colour")), Outcome::restored({6, 17}, u("colour and flavor")));
        // flavor now starts at 11 of the session text.
        EXPECT_EQ(f.session.keep(f.edit("flavour")), Outcome::restored({6, 18}, u("colour and flavour")));
        EXPECT_EQ(f.box->value, u("Note: colour and flavour!"));
    }
    {
        Fixture f("colour and flavour", "color and flavor");
        // In this order no shift is needed for the second word: colour lies before flavour, so its
        // place 0 still holds.
        EXPECT_EQ(f.session.keep(f.edit("flavour")), Outcome::restored({6, 17}, u("color and flavour")));
        EXPECT_EQ(f.session.keep(f.edit("colour")), Outcome::restored({6, 18}, u("colour and flavour")));
        EXPECT_EQ(f.box->value, u("Note: colour and flavour!"));
    }
    {
        // Places count UTF-16 units: an emoji before the word is two.
        Fixture f("\U0001F600 teh end", "\U0001F600 the end", "");
        // The emoji takes units 0 and 1 and the space unit 2, so teh begins at 3.
        EXPECT_EQ(f.edit("teh").at, (TextSpan{3, 3}));
        EXPECT_EQ(f.session.keep(f.edit("teh")), Outcome::restored({0, 10}, u("\U0001F600 teh end")));
        EXPECT_EQ(f.box->value, u("\U0001F600 teh end!"));
    }
}

TEST(KeepMineSession, WritesNothingWhenTheBoxOrTheEditIsNotAsExpected)
{
    struct Row {
        const char* name;
        std::function<void(Fixture&)> change;
        std::function<WordEdit(const Fixture&)> edit;
    };
    const auto teh = [](const Fixture& f) { return f.edit("teh"); };
    // Typing at 7 changes the text inside the range, and typing in front of it moves that text by
    // one; in both cases the range no longer holds what the session expects. The edit {12, 3}
    // would end at 15 in a text of 13 units, and the dgo edit names a place that holds "the".
    const Row rows[] = {
        {"the user typed into the box", [](Fixture& f) { f.box->value.insert(7, u("x")); }, teh},
        {"the user typed before the fix", [](Fixture& f) { f.box->value.prepend(u("x")); }, teh},
        {"the box is gone", [](Fixture& f) { f.box->readable = false; }, teh},
        {"the box was cut short", [](Fixture& f) { f.box->value = u("Note: the"); }, teh},
        {"an edit past the text", [](Fixture&) {}, [](const Fixture& f) { return WordEdit{f.edit("teh").change, {12, 3}}; }},
        {"an edit before the text", [](Fixture&) {}, [](const Fixture& f) { return WordEdit{f.edit("teh").change, {-1, 3}}; }},
        {"an edit of another word there", [](Fixture&) {}, [](const Fixture&) { return WordEdit{{u("dgo"), u("dog")}, {0, 3}}; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f("teh cat colur", "the cat color");
        row.change(f);
        // Taken after the disturbance, so that the comparison below shows what keep() itself did.
        const QString value = f.box->value;
        EXPECT_EQ(f.session.keep(row.edit(f)), Outcome::notRestored());
        EXPECT_EQ(f.box->value, value);
        EXPECT_TRUE(f.box->writes.isEmpty());
        EXPECT_EQ(f.session.text(), u("the cat color"));
    }
}

TEST(KeepMineSession, TheSameRowTwiceIsNotRestoredAgain)
{
    Fixture f("teh cat", "the cat");
    EXPECT_EQ(f.session.keep(f.edit("teh")).kind, Outcome::Kind::restored);
    // The first call left teh at this place, so the word the edit replaces is no longer there.
    EXPECT_EQ(f.session.keep(f.edit("teh")), Outcome::notRestored());
    EXPECT_EQ(f.box->writes.size(), 1);
}

TEST(KeepMineSession, ARefusedWriteLeavesTheWordSelectedAndTheSessionUsable)
{
    Fixture f("teh cat colur", "the cat color");
    f.box->settable = false;
    EXPECT_EQ(f.session.keep(f.edit("teh")), Outcome::notRestored());
    // The word is selected before the write is tried, and a refusal leaves that selection
    // standing: {6, 3} is "the" in the box.
    EXPECT_EQ(f.box->selection, (TextSpan{6, 3}));
    EXPECT_EQ(f.box->value, u("Note: the cat color!"));

    f.box->settable = true;
    EXPECT_EQ(f.session.keep(f.edit("teh")).kind, Outcome::Kind::restored);
}

TEST(KeepMineSession, AWriteThatDoesNotReadBackStopsTheSession)
{
    Fixture f("teh cat colur", "the cat color");
    // The write is accepted and recorded, but reading the box afterwards does not show it. From
    // then on the session cannot tell what the box holds, so it refuses even the other word
    // without a second write and keeps its old range.
    f.box->writesLand = false;
    EXPECT_EQ(f.session.keep(f.edit("teh")), Outcome::unverified());
    f.box->writesLand = true;
    EXPECT_EQ(f.session.keep(f.edit("colur")), Outcome::notRestored());
    EXPECT_EQ(f.box->writes, QStringList{u("teh")});
    EXPECT_EQ(f.session.range(), (TextSpan{6, 13}));
}

TEST(KeepMine, Note)
{
    struct Row {
        std::optional<Outcome> outcome;
        AddResult added;
        const char* text;
    };
    // The outcome picks the sentence, and a full dictionary appends its own part. With no outcome
    // the sentence is the same as for notRestored. A word that was already in the dictionary still
    // counts as "Kept".
    const Row rows[] = {
        {Outcome::restored({0, 3}, u("teh")), AddResult::added, "Kept"},
        {Outcome::restored({0, 3}, u("teh")), AddResult::alreadyThere, "Kept"},
        {Outcome::restored({0, 3}, u("teh")), AddResult::full, "Kept; dictionary full"},
        {Outcome::unverified(), AddResult::added, "Put back. Check the text"},
        {Outcome::unverified(), AddResult::full, "Put back. Check the text; dictionary full"},
        {Outcome::notRestored(), AddResult::invalid, "Added. Put it back yourself"},
        {std::nullopt, AddResult::added, "Added. Put it back yourself"},
        {std::nullopt, AddResult::full, "Added. Put it back yourself; dictionary full"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(KeepMine::note(row.outcome, row.added), u(row.text));
    }
}
