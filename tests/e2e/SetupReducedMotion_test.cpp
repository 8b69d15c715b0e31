// The setup window of the running program under the desktop's reduced motion (KDE's animation speed set to
// zero, on a desktop without a settings portal): on its permission step, once settled, it stands still, every
// picture at its end; without reduced motion the same step keeps moving.
#include "PermissionStepTest.h"

#include "setup/SetupCopy.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Last: Xlib's macros would spoil the headers above.
#include "X11TestRig.h"

using namespace mendra;
using rig::RunningProgram;

namespace {

// Screenshots this far apart are "a few tenths of a second" apart.
constexpr int apartMs = 300;

QString kdeGlobals()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/kdeglobals");
}

bool holds(const QJsonArray& nodes, const QString& name)
{
    for (const QJsonValue& node : nodes)
        if (node[QStringLiteral("name")].toString() == name || holds(node[QStringLiteral("children")].toArray(), name))
            return true;
    return false;
}

// Where the setup window shows on screen.
std::optional<QRect> setupWindow()
{
    const auto ids = rig::xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                   QStringLiteral("^Corvane$")});
    if (!ids || ids->isEmpty())
        return std::nullopt;
    return rig::windowGeometry(ids->section(QLatin1Char('\n'), 0, 0));
}

// `count` screenshots of `area`, each `apartMs` after the one before.
QList<QImage> shots(const QRect& area, int count)
{
    QList<QImage> taken;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            e2e::pump(apartMs);
        taken.append(e2e::screenshot(area));
    }
    return taken;
}

int changes(const QList<QImage>& taken)
{
    int n = 0;
    for (qsizetype i = 1; i < taken.size(); ++i)
        n += taken[i] != taken[i - 1];
    return n;
}

class SetupReducedMotion : public rig::PermissionStepTest {
protected:
    void TearDown() override
    {
        PermissionStepTest::TearDown();
        QFile::remove(kdeGlobals());
    }

    // The program on its permission step, with the help card shown when `settled`; where its window is.
    std::optional<QRect> permissionStep(RunningProgram& program, bool settled)
    {
        if (!program.start() || !program.waitForLog(QStringLiteral("setup: step permission")))
            return std::nullopt;
        const QString card = SetupCopy::fixTitle(FixKind::checkSwitch);
        if (settled && !rig::waitUntil([&] { return holds(rig::accessibleTree(program.pid()), card); }, 60000))
            return std::nullopt;
        // The pointer away from the window: nothing is hovered.
        rig::xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
        std::optional<QRect> area;
        rig::waitUntil([&] { return (area = setupWindow()).has_value(); });
        return area;
    }
};

} // namespace

TEST_F(SetupReducedMotion, ThePermissionStepStandsStillOnceSettled)
{
    QFile kde(kdeGlobals());
    ASSERT_TRUE(kde.open(QIODevice::WriteOnly));
    kde.write("[KDE]\nAnimationDurationFactor=0\n");
    kde.close();

    RunningProgram program(installed->program);
    const auto area = permissionStep(program, true);
    ASSERT_TRUE(area) << qPrintable(program.log());
    // Settled: two screenshots in a row alike (the card's step needs no more than that).
    QImage last = e2e::screenshot(*area);
    ASSERT_FALSE(last.isNull());
    ASSERT_TRUE(rig::waitUntil(
        [&] {
            e2e::pump(apartMs);
            const QImage now = e2e::screenshot(*area);
            return std::exchange(last, now) == now;
        },
        10000));
    // Then still for longer than a round of the fix demonstration's loop and of the pictured switch.
    const QList<QImage> taken = shots(*area, 24);
    EXPECT_EQ(changes(taken), 0);
    if (changes(taken) > 0)
        for (qsizetype i = 0; i < taken.size(); ++i)
            taken[i].save(QStringLiteral(MENDRA_BINARY_DIR "/e2e-reduced-motion-%1.png").arg(i));
}

TEST_F(SetupReducedMotion, WithoutReducedMotionThePermissionStepKeepsMoving)
{
    QFile::remove(kdeGlobals());
    RunningProgram program(installed->program);
    const auto area = permissionStep(program, false);
    ASSERT_TRUE(area) << qPrintable(program.log());
    // A round of the demonstration is 6 s: typing, the key, the fixes, the badge.
    EXPECT_GE(changes(shots(*area, 24)), 5);
}
