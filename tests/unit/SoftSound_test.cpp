/*
 * Checks that SoftSound::playIfOn() reads the stored preference and plays the "complete" sound
 * once at volume 0.25 when it counts as on, and otherwise leaves the player alone.
 */
#include "fakes/RecordingSoundPlayer.h"
#include "shell/SoftSound.h"
#include "support/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(SoftSound, PlaysOnlyWhenTheUserTurnedItOn)
{
    struct Row {
        const char* name;
        QVariant stored;
        bool plays;
    };
    const Row rows[] = {
        {"absent", QVariant(), false},
        {"off", QVariant(false), false},
        {"on", QVariant(true), true},
        {"a non-zero number reads as on", QVariant(qlonglong(1)), true},
        {"\"yes\" reads as on", QVariant(QStringLiteral("yes")), true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MemoryPreferenceStore store;
        // An invalid QVariant stands for a preference that was never written, so the key is left
        // out of the store altogether.
        if (r.stored.isValid())
            store.setObject(QStringLiteral("MendraSoundOnDone"), r.stored);
        fakes::RecordingSoundPlayer player;
        SoftSound::playIfOn(store, player);
        if (r.plays) {
            // Stops here when nothing was played, since the next lines read the first entry.
            ASSERT_EQ(player.played.size(), 1u);
            EXPECT_EQ(player.played[0].name, "complete");
            EXPECT_EQ(player.played[0].volume, 0.25);
        } else {
            EXPECT_TRUE(player.played.empty());
        }
    }
}
