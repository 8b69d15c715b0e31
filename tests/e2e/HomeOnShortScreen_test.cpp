// xsession-rig: --screen 1280x720x24
// Home on a short screen: 1280x720 with a panel along its top, a dozen long words in the user's list. The running
// program shows Home with its frame on the work area (the title bar below the panel, the bottom edge above the
// screen's), as high as the work area allows; the page scrolls, and "Copy week as image", turned into view with the
// mouse wheel as a user would, puts the week on the clipboard.
#include "home/HomeController.h"

#include "fix/Settings.h"
#include "support/RigApps.h"
#include "support/RigClipboard.h"
#include "support/RunningProgram.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

// Last: Xlib's macros would spoil the headers above.
#include "X11TestRig.h"

using namespace mendra;
using rig::RunningProgram;

namespace {

constexpr int panelHeight = 40;

const QStringList longWords = {
    QStringLiteral("Internationalisation"), QStringLiteral("Kubernetes-Operator"), QStringLiteral("Ljubljanska-Banka"),
    QStringLiteral("Grünewald-Halvorsen"), QStringLiteral("PostgreSQL-Replicas"), QStringLiteral("Dijkstra-Algorithmus"),
    QStringLiteral("Amsterdam-Zuidoost"),  QStringLiteral("Noorderkwartier"),     QStringLiteral("Vanderbilt-University"),
    QStringLiteral("Schwarzwaldhochstraße"), QStringLiteral("Corvane-for-Teams"), QStringLiteral("Mendra-Diagnostics"),
};

class HomeOnShortScreen : public rig::RunningProgramTest {};

} // namespace

TEST_F(HomeOnShortScreen, TheWholePageCanBeReachedAndItsFrameStaysOnTheWorkArea)
{
    // The desktop's panel takes the top of the screen: the work area begins below it.
    e2e::TopPanel panel(panelHeight);
    std::optional<QRect> area;
    ASSERT_TRUE(rig::waitUntil([&] { return (area = e2e::workArea()) && area->top() == panelHeight; }))
        << "the window manager never left the panel's room";
    ASSERT_EQ(area->height(), 720 - panelHeight);
    ASSERT_TRUE(rig::xclipWrite("the user's text"));

    RunningProgram program;
    // Installed and set up: Home is the only window.
    ASSERT_TRUE(program.start({QString(HomeController::e2eFlag), QStringLiteral("--no-move-check"),
                               QStringLiteral("--no-onboarding")},
                              {{QString(MendraSettings::keepWordsKey), QVariant(longWords).toList()}}))
        << qPrintable(program.log());
    const auto found = rig::xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                                     QStringLiteral("^Corvane$")});
    ASSERT_TRUE(found && !found->isEmpty());
    const unsigned long window = found->section(QLatin1Char('\n'), 0, 0).toULong();

    // Placed on the work area once its frame is known (first with a guessed frame, then again with the real one:
    // centred across the area), as high as the area allows with a margin above and below.
    std::optional<QRect> frame;
    EXPECT_TRUE(rig::waitUntil([&] {
        return (frame = e2e::frameGeometry(window)) && area->contains(*frame)
            && frame->height() == area->height() - 2 * CorvaneWindow::screenMargin
            && frame->left() == area->left() + (area->width() - frame->width()) / 2;
    })) << "frame " << (frame ? frame->x() : -1) << "," << (frame ? frame->y() : -1) << " "
        << (frame ? frame->width() : -1) << "x" << (frame ? frame->height() : -1) << " on the area " << area->y()
        << "+" << area->height();
    std::optional<rig::Control> home;
    ASSERT_TRUE(rig::waitUntil([&] {
        return (home = rig::findControl(program.pid(), QStringLiteral("frame"), QStringLiteral("Corvane"))).has_value();
    })) << "the window never showed on the accessibility bus";
    EXPECT_EQ(home->rect.width(), 720);

    // The footer lies past the window's bottom edge until the page is turned.
    const QString copyLabel = QStringLiteral("Copy week as image");
    std::optional<QRect> copyAt;
    ASSERT_TRUE(rig::waitUntil([&] {
        for (const QJsonValue& node : rig::accessibleTexts(program.pid(), true))
            if (node[QStringLiteral("name")].toString() == copyLabel) {
                const QJsonArray e = node[QStringLiteral("extents")].toArray();
                copyAt = QRect(e[0].toInt(), e[1].toInt(), e[2].toInt(), e[3].toInt());
            }
        return copyAt.has_value();
    })) << "no button " << qPrintable(copyLabel);
    EXPECT_GT(copyAt->top(), home->rect.bottom()) << "the page fits: nothing to scroll";
    ASSERT_TRUE(rig::scrollIntoView(program.pid(), QStringLiteral("Corvane"), QStringLiteral("push button"),
                                    copyLabel))
        << "the page does not scroll";
    const auto copy = rig::findControl(program.pid(), QStringLiteral("push button"), copyLabel);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(rig::clickAt(copy->rect.center()));

    EXPECT_TRUE(rig::waitUntil([&] {
        return rig::findControl(program.pid(), QStringLiteral("push button"), QStringLiteral("Copied")).has_value();
    })) << qPrintable(program.log());
    const auto png = rig::xclipRead(QStringLiteral("image/png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(QImage::fromData(*png, "PNG").width(), 792);

    // Turning the page moved neither the window nor its frame.
    EXPECT_EQ(e2e::frameGeometry(window), frame);
}
