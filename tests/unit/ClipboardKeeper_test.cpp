#include "fakes/AwaitResult.h"
#include "fakes/Unowned.h"
#include "capture/ClipboardKeeper.h"
#include "capture/PasteSnapshot.h"
#include "fakes/FakePasteboardStore.h"
#include "fakes/RecordingLogSink.h"

#include <gtest/gtest.h>

using namespace mendra;
using namespace mendra::fakes;
using GiveBack = ClipboardKeeper::GiveBack;

namespace {

const FakePasteboardStore::Items users = {{{FakePasteboardStore::plainType, QByteArray("the user's text")}}};

// A route has put its fix over the user's clipboard and holds theirs.
struct Lent {
    Lent()
    {
        store.otherWriter(users);
        const auto saved = awaitResult(PasteSnapshot::counted(unowned(store)));
        store.write({QStringLiteral("the fix"), {}, CopyFormat::other});
        loan = keeper.hold(saved->snapshot, store.changeCount());
    }
    Logger log() { return PasteSnapshot::log(sink); }

    FakePasteboardStore store;
    ClipboardKeeper& keeper = *store.keeper();
    RecordingLogSink sink;
    int loan = 0;
};

} // namespace

// What is held goes back only over what was put over it: whatever another writer put there since is theirs.
TEST(ClipboardKeeper, GivesBackOnlyOverWhatWasPutOverTheUsersClipboard)
{
    const struct {
        const char* name;
        std::function<void(Lent&)> meanwhile;
        GiveBack expected;
    } cases[] = {
        {"nothing meanwhile", [](Lent&) {}, GiveBack::restored},
        {"another writer", [](Lent& l) { l.store.otherWriterText(QStringLiteral("theirs")); }, GiveBack::leftToAnother},
        {"the route gave it back itself", [](Lent& l) { l.keeper.release(l.loan); }, GiveBack::notHeld},
        {"a later loan took its place", [](Lent& l) { l.keeper.hold({}, l.store.changeCount()); }, GiveBack::notHeld},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lent lent;
        c.meanwhile(lent);
        const FakePasteboardStore::Items before = lent.store.items;
        EXPECT_EQ(lent.keeper.giveBack(lent.loan, lent.log()), c.expected);
        EXPECT_EQ(lent.store.items, c.expected == GiveBack::restored ? users : before);
        EXPECT_FALSE(lent.keeper.holds(lent.loan));
    }
}

// A route that saves the clipboard while it holds what was put over the user's saves the user's instead; once
// another writer has written, what is there is saved.
TEST(ClipboardKeeper, ASaveOverWhatWasPutThereSavesTheUsersClipboard)
{
    Lent lent;
    const auto saved = awaitResult(PasteSnapshot::counted(unowned(lent.store)));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->snapshot.items, users);
    EXPECT_EQ(saved->count, lent.store.changeCount());
    EXPECT_TRUE(lent.keeper.holds(lent.loan)) << "held until the route that saved it holds it";

    lent.store.otherWriterText(QStringLiteral("theirs"));
    const auto theirs = awaitResult(PasteSnapshot::counted(unowned(lent.store)));
    ASSERT_TRUE(theirs);
    EXPECT_EQ(theirs->snapshot.items, lent.store.items);
}

TEST(ClipboardKeeper, AGiveBackThatFailsIsLogged)
{
    Lent lent;
    lent.store.restoreSucceeds = false;
    EXPECT_EQ(lent.keeper.giveBack(lent.log()), GiveBack::failed);
    ASSERT_EQ(lent.sink.lines.size(), 1u);
    EXPECT_EQ(lent.sink.lines[0].message, QStringLiteral("could not restore the user's clipboard"));
    EXPECT_EQ(lent.keeper.giveBack(lent.log()), GiveBack::notHeld);
}

// A later route that saved the user's clipboard from a loan takes its own loan over that one (its Copy has not
// landed yet, so the clipboard still holds the first route's fix). The debt stays owed until someone pays it.
TEST(ClipboardKeeper, ALoanTakenOverAnotherCarriesItsDebtOn)
{
    const struct {
        const char* name;
        std::function<GiveBack(Lent&, int later)> then;
        GiveBack expected;
        bool firstHeld;     // the first loan answers for the clipboard again
        bool usersBack;
    } cases[] = {
        {"the later loan let go unpaid, the first still watched",
         [](Lent& l, int later) { return l.keeper.handBack(later, l.log()); }, GiveBack::carriedOn, true, false},
        {"the later loan let go unpaid, the first no longer watched",
         [](Lent& l, int later) {
             EXPECT_EQ(l.keeper.giveBack(l.loan, l.log()), GiveBack::carriedOn); // the first leaves it to the later
             return l.keeper.handBack(later, l.log());
         },
         GiveBack::restored, false, true},
        {"a quit before the later copy lands",
         [](Lent& l, int) { return l.keeper.giveBack(l.log()); }, GiveBack::restored, false, true},
        {"the later copy lands and is given back",
         [](Lent& l, int later) {
             l.store.otherWriterText(QStringLiteral("teh"));
             return l.keeper.giveBack(later, l.log());
         },
         GiveBack::restored, false, true},
        {"another writer meanwhile",
         [](Lent& l, int later) {
             l.store.otherWriterText(QStringLiteral("theirs"));
             return l.keeper.handBack(later, l.log());
         },
         GiveBack::carriedOn, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lent lent;
        const auto saved = awaitResult(PasteSnapshot::counted(unowned(lent.store)));
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->owedBy, lent.loan);
        const int later = lent.keeper.hold(saved->snapshot, saved->count + 1, saved->owedBy);
        EXPECT_TRUE(lent.keeper.owes(lent.loan));
        EXPECT_FALSE(lent.keeper.holds(lent.loan));
        // A save meanwhile still finds the user's clipboard owed.
        ASSERT_TRUE(awaitResult(PasteSnapshot::counted(unowned(lent.store))));
        EXPECT_EQ(awaitResult(PasteSnapshot::counted(unowned(lent.store)))->snapshot.items, users);

        EXPECT_EQ(c.then(lent, later), c.expected);
        EXPECT_EQ(lent.keeper.holds(lent.loan), c.firstHeld);
        EXPECT_EQ(lent.store.items == users, c.usersBack);
        EXPECT_FALSE(lent.keeper.owes(later));
    }
}
