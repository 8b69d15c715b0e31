// A press of the shortcut over a sheet: the spreadsheet answers the accessibility bus right after as before,
// its cell intact or fixed. Its sheet counts rows x columns cells; a search for the focus that had it walk them
// all kept it busy for tens of seconds and grew it by a gigabyte.
#include "support/KeyringProgramTest.h"
#include "support/LocalFixService.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"

#include <gtest/gtest.h>

using namespace mendra;
using rig::RunningProgram;

namespace {

class SheetLivesOn : public rig::KeyringProgramTest {};

} // namespace

TEST_F(SheetLivesOn, ACellSelectedThenOnePressLeavesTheSpreadsheetAnswering)
{
    const QString typed = QStringLiteral("Teh cat");
    mendra::testing::LocalFixService service({}, {QStringLiteral("--plain-http")});
    ASSERT_TRUE(service.ok()) << qPrintable(service.error());
    auto calc = rig::App::startCalc(typed);
    ASSERT_TRUE(calc);
    RunningProgram program;
    ASSERT_TRUE(program.start({QStringLiteral("--no-onboarding"), QStringLiteral("--no-move-check")},
                              {{QStringLiteral("MendraAPIBase"), service.baseURL().toString()},
                               {QStringLiteral("MendraTapTrigger"), QStringLiteral("off")}}))
        << qPrintable(program.log());
    ASSERT_TRUE(calc->activate());
    ASSERT_TRUE(rig::waitUntil([&] { return rig::firstCellText(calc->pid()) == typed; }))
        << qPrintable(rig::firstCellText(calc->pid()).value_or(QStringLiteral("(no sheet)")));

    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+alt+g")}));
    ASSERT_TRUE(program.waitForLog(QStringLiteral("fix trigger=hotkey outcome="))) << qPrintable(program.log());
    // Right after, every call of the reading answered within two seconds.
    const auto cell = rig::firstCellText(calc->pid());
    ASSERT_TRUE(cell) << "the spreadsheet does not answer\n" << qPrintable(program.log());
    EXPECT_TRUE(*cell == typed || *cell == QStringLiteral("The cat")) << qPrintable(*cell);
    const auto ended = calc->ended();
    EXPECT_FALSE(ended) << qPrintable(ended.value_or(QString()));
}
