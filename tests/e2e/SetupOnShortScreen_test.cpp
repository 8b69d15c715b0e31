// xsession-rig: --screen 1366x768x24
// The setup window on a laptop's short screen (1366x768, a panel along its top): on the permission step, once the
// help card has come under the sentence with the note about programs to restart, the window stays inside the work
// area and nothing in it overlaps: the headline, the card with its button, the note, "Turn on accessibility" and
// the Help link each have a place of their own, as a screen reader finds them.
#include "PermissionStepTest.h"

#include "setup/SetupCopy.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"

#include <gtest/gtest.h>

// Last: Xlib's macros would spoil the headers above.
#include "X11TestRig.h"

using namespace mendra;
using rig::RunningProgram;

namespace {

constexpr int panelHeight = 40;

using SetupOnShortScreen = rig::PermissionStepTest;

} // namespace

TEST_F(SetupOnShortScreen, ThePermissionStepWithItsHelpCardFitsAndNothingOverlaps)
{
    e2e::TopPanel panel(panelHeight);
    std::optional<QRect> area;
    ASSERT_TRUE(rig::waitUntil([&] { return (area = e2e::workArea()) && area->top() == panelHeight; }))
        << "the window manager never left the panel's room";

    RunningProgram program(installed->program);
    ASSERT_TRUE(program.start()) << qPrintable(program.log());
    ASSERT_TRUE(program.waitForLog(QStringLiteral("setup: step permission"))) << qPrintable(program.log());
    const QString cardTitle = SetupCopy::fixTitle(FixKind::checkSwitch);
    std::optional<rig::Control> title;
    ASSERT_TRUE(rig::waitUntil(
        [&] { return (title = rig::findControl(program.pid(), QStringLiteral("label"), cardTitle)).has_value(); },
        60000))
        << "the help card never came";

    // The parts of the left column, as a screen reader finds them once the card is in.
    const QList<std::pair<QString, QString>> wanted{
        {QStringLiteral("heading"), QString()},
        {QStringLiteral("label"), cardTitle},
        {QStringLiteral("label"), SetupCopy::fixLine(FixKind::checkSwitch)},
        {QStringLiteral("push button"), SetupCopy::restartButton()},
        {QStringLiteral("label"), SetupCopy::restartAppsNote()},
        {QStringLiteral("push button"), SetupCopy::accessibilityButton()},
        {QStringLiteral("link"), SetupCopy::help()},
    };
    QList<rig::Control> parts;
    ASSERT_TRUE(rig::waitUntil([&] {
        parts.clear();
        const QList<rig::Control> controls = rig::accessibleControls(program.pid());
        for (const auto& [role, name] : wanted)
            for (const rig::Control& c : controls)
                if (c.role == role && (name.isEmpty() || c.name.startsWith(name))) {
                    parts.append(c);
                    break;
                }
        return parts.size() == wanted.size();
    })) << parts.size() << " of " << wanted.size() << " parts found";

    const auto found = rig::xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                     QStringLiteral("^Corvane$")});
    ASSERT_TRUE(found && !found->isEmpty());
    const unsigned long window = found->section(QLatin1Char('\n'), 0, 0).toULong();
    std::optional<QRect> frame;
    EXPECT_TRUE(rig::waitUntil([&] { return (frame = e2e::frameGeometry(window)) && area->contains(*frame); }))
        << "frame " << (frame ? frame->y() : -1) << "+" << (frame ? frame->height() : -1) << " on the area "
        << area->y() << "+" << area->height();
    const auto inside = rig::windowGeometry(QString::number(window));
    ASSERT_TRUE(inside);

    for (qsizetype i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(qPrintable(parts[i].role + QStringLiteral(" ") + parts[i].name.left(40)));
        EXPECT_TRUE(inside->contains(parts[i].rect)) << "out of the window";
        for (qsizetype j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i].rect.intersects(parts[j].rect))
                << "overlaps " << qPrintable(parts[j].role + QStringLiteral(" ") + parts[j].name.left(40));
    }
}
