/*
 * Checks that a lone sample yields no chips, while two samples yield one each, in the order given,
 * with only the current one marked as selected.
 */
#include "setup/SlackMock.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(SlackMock, AChipPerSampleOnlyWhenThereIsAChoice)
{
    EXPECT_TRUE(SlackMock::chips({TrySample::en}, TrySample::en).isEmpty());
    using Chips = QList<SlackMock::Chip>;
    EXPECT_EQ(SlackMock::chips({TrySample::en, TrySample::nl}, TrySample::en),
              (Chips{{"en", "English", true}, {"nl", "Nederlands", false}}));
    EXPECT_EQ(SlackMock::chips({TrySample::en, TrySample::nl}, TrySample::nl),
              (Chips{{"en", "English", false}, {"nl", "Nederlands", true}}));
}
