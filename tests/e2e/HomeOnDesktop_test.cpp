// Home on a private X session. The running program, shown Home: "Copy week as image" clicked with the pointer
// puts a PNG of the week on the clipboard, and the try-it box takes a practice fix through the local fixing
// service that Ctrl+Z undoes. In this process, over the desktop's real clipboard: a copy the clipboard refuses
// gives another application's several types back byte for byte.
#include "UsersClipboard.h"
#include "home/HomeController.h"
#include "views/ViewEngine.h"

#include "capture/SystemClipboard.h"
#include "clipboard/ClipboardTargets.h"
#include "clipboard/GeneralPasteboardWriter.h"
#include "clipboard/X11Clipboard.h"
#include "fakes/FakeInputEnvironment.h"
#include "fakes/FakeShortcutRegistry.h"
#include "fakes/RefusingPasteboardWriter.h"
#include "home/TryItCard.h"
#include "setup/TrySample.h"
#include "support/KeyringProgramTest.h"
#include "support/LocalFixService.h"
#include "support/MemoryPreferenceStore.h"
#include "support/RigApps.h"
#include "support/RigClipboard.h"
#include "support/RunningProgram.h"
#include "words/FixStats.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#undef QT_WIDGETS_LIB
#include <QTest>

#include <gtest/gtest.h>

using namespace mendra;
using rig::RunningProgram;

namespace {

const QString sentence = TryItCard::sentence();
const QString fixed = TrySample(TrySample::en).fixed();

// The node of process `pid` (a text or, with `buttons`, a push button) that `match` picks.
std::optional<QJsonObject> node(qint64 pid, const std::function<bool(const QJsonObject&)>& match, bool buttons = false)
{
    for (const QJsonValue& n : rig::accessibleTexts(pid, buttons))
        if (match(n.toObject()))
            return n.toObject();
    return std::nullopt;
}

std::optional<QJsonObject> tryBox(qint64 pid)
{
    return node(pid, [](const QJsonObject& n) {
        const QString text = n[QStringLiteral("text")].toString();
        return text.contains(QStringLiteral("report")) && n[QStringLiteral("role")].toString() != QStringLiteral("label");
    });
}

std::optional<QJsonObject> button(qint64 pid, const QString& name)
{
    return node(pid, [&](const QJsonObject& n) { return n[QStringLiteral("name")].toString() == name; }, true);
}

// A click with the pointer in the middle of what the accessibility client places at `extents`.
bool clickOn(const QJsonObject& n)
{
    const QJsonArray e = n[QStringLiteral("extents")].toArray();
    if (e.size() != 4 || e[2].toInt() <= 0 || e[3].toInt() <= 0)
        return false;
    return rig::xdotool({QStringLiteral("mousemove"), QString::number(e[0].toInt() + e[2].toInt() / 2),
                         QString::number(e[1].toInt() + e[3].toInt() / 2), QStringLiteral("click"),
                         QStringLiteral("1")})
        .has_value();
}

// The program, installed and set up, with Home shown (its only window), and the process id of its Home window.
qint64 showHome(RunningProgram& program, const QVariantMap& preferences = {})
{
    if (!program.start({QString(HomeController::e2eFlag), QStringLiteral("--no-move-check"),
                        QStringLiteral("--no-onboarding")},
                       preferences))
        return 0;
    const auto window = rig::xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                                      QStringLiteral("^Corvane$")});
    if (!window || window->isEmpty())
        return 0;
    return rig::xdotool({QStringLiteral("getwindowpid"), window->section(QLatin1Char('\n'), 0, 0)})
        .value_or(QString())
        .toLongLong();
}

class HomeOnDesktop : public rig::RunningProgramTest {};

} // namespace

TEST_F(HomeOnDesktop, CopyWeekAsImagePutsAPngOfTheWeekOnTheClipboard)
{
    ASSERT_TRUE(rig::xclipWrite("the user's text"));

    RunningProgram program;
    const qint64 pid = showHome(program);
    ASSERT_GT(pid, 0) << qPrintable(program.log());
    std::optional<QJsonObject> copy;
    ASSERT_TRUE(rig::waitUntil([&] { return (copy = button(pid, QStringLiteral("Copy week as image"))).has_value(); }))
        << QJsonDocument(rig::accessibleTexts(pid, true)).toJson().toStdString();
    // The rig's screen is shorter than the page: the footer is turned into view first.
    ASSERT_TRUE(rig::scrollIntoView(pid, QStringLiteral("Corvane"), QStringLiteral("push button"),
                                    QStringLiteral("Copy week as image")));
    copy = button(pid, QStringLiteral("Copy week as image"));
    ASSERT_TRUE(copy);
    ASSERT_TRUE(clickOn(*copy));

    // Read back at once: the page's text items do not hold the program up asking the new owner what it holds.
    ASSERT_TRUE(rig::waitUntil([&] { return button(pid, QStringLiteral("Copied")).has_value(); }))
        << qPrintable(program.log());
    const auto png = rig::xclipRead(QStringLiteral("image/png"));
    ASSERT_TRUE(png);
    const QImage image = QImage::fromData(*png, "PNG");
    EXPECT_EQ(image.width(), 792);
    EXPECT_GT(image.height(), 200);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the margin is transparent";
    EXPECT_FALSE(rig::xclipRead(QStringLiteral("UTF8_STRING"))) << "the image replaced the text";

    // Pasting the image into the words field pastes nothing, and the field goes on taking keys.
    const auto field = node(pid, [](const QJsonObject& n) {
        return n[QStringLiteral("name")].toString() == QStringLiteral("Add a word or name");
    });
    ASSERT_TRUE(field);
    ASSERT_TRUE(clickOn(*field));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+v"), QStringLiteral("x")}));
    EXPECT_TRUE(rig::waitUntil([&] {
        return node(pid, [](const QJsonObject& n) {
            return n[QStringLiteral("name")].toString() == QStringLiteral("Add a word or name")
                && n[QStringLiteral("text")].toString() == QStringLiteral("x");
        }).has_value();
    }));
}

TEST_F(HomeOnDesktop, TheTryItBoxTakesAPracticeFixThatCtrlZUndoes)
{
    ASSERT_TRUE(rig::keyring->startKeyring()) << qPrintable(rig::keyring->unavailable());
    mendra::testing::LocalFixService service({mendra::testing::LocalFixService::fixesOnceTo(fixed)},
                                             {QStringLiteral("--plain-http")});
    ASSERT_TRUE(service.ok()) << qPrintable(service.error());

    RunningProgram program;
    const qint64 pid = showHome(program, {{QStringLiteral("MendraAPIBase"), service.baseURL().toString()}});
    ASSERT_GT(pid, 0) << qPrintable(program.log());
    std::optional<QJsonObject> box;
    ASSERT_TRUE(rig::waitUntil([&] {
        box = tryBox(pid);
        return box && (*box)[QStringLiteral("text")].toString() == sentence;
    })) << QJsonDocument(rig::accessibleTexts(pid)).toJson().toStdString();

    // Into the box, the sentence selected, and the real fix shortcut.
    ASSERT_TRUE(clickOn(*box));
    ASSERT_TRUE(rig::waitUntil([&] { return tryBox(pid).value_or(QJsonObject())[QStringLiteral("focused")].toBool(); }));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+a")}));
    ASSERT_TRUE(rig::waitUntil([&] {
        return tryBox(pid).value_or(QJsonObject())[QStringLiteral("selection")].toArray()
            == QJsonArray{QJsonArray{0, int(sentence.size())}};
    }));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+alt+g")}));
    ASSERT_TRUE(program.waitForLog(QStringLiteral("fix trigger=practice outcome=replaced(changedWords: 6, confirmed(")))
        << qPrintable(program.log());
    EXPECT_TRUE(rig::waitUntil([&] { return tryBox(pid).value_or(QJsonObject())[QStringLiteral("text")] == fixed; }));
    ASSERT_EQ(service.requests(QStringLiteral("/v1/fix")).size(), 1u);

    // Ctrl+Z takes it back like a typed change.
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+z")}));
    EXPECT_TRUE(rig::waitUntil([&] { return tryBox(pid).value_or(QJsonObject())[QStringLiteral("text")] == sentence; }));

    // Nothing was counted.
    for (const QString& key : RunningProgram::preferences().keys())
        EXPECT_FALSE(key.startsWith(QStringLiteral("MendraStats")) || key.startsWith(QStringLiteral("MendraCorrections")))
            << qPrintable(key);
    EXPECT_EQ(program.log().count(QStringLiteral("fix trigger=")), 1) << qPrintable(program.log());
}

TEST(HomeInThisProcess, ARefusedCopyGivesBackEveryTypeTheUserHadByteForByte)
{
    if (!rig::inSession())
        GTEST_FAIL() << "run through scripts/xsession-rig (ctest does)";
    std::unique_ptr<X11Clipboard> x11 = X11Clipboard::open();
    ASSERT_TRUE(x11);
    GeneralPasteboardWriter real(*x11);
    fakes::RefusingPasteboardWriter refusing(real);
    SystemClipboard clipboard(refusing);

    // The user's clipboard as another application holds it: six types and what X adds for them.
    e2e::UsersClipboard user;
    ASSERT_TRUE(user.own());

    // Home in this process, its button pressed.
    viewtest::ViewEngine ui;
    MemoryPreferenceStore defaults;
    const FixStats stats(defaults, FixStats::isoCalendar());
    fakes::FakeShortcutRegistry shortcuts;
    fakes::FakeInputEnvironment desktop;
    HomeController::Services services;
    services.engine = &ui.engine;
    services.defaults = &defaults;
    services.stats = &stats;
    services.shortcuts = &shortcuts;
    services.clipboard = &clipboard;
    services.system = &desktop;
    HomeController home(services, Logger(ui.sink, LogCategory::app));
    home.show();
    ASSERT_TRUE(home.window());
    ASSERT_EQ(home.window()->loadErrors(), QString());
    QQuickItem* copy = home.window()->rootObject()->findChild<QQuickItem*>(QStringLiteral("copyWeek"));
    ASSERT_TRUE(copy);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(home.window()));
    QTest::mouseClick(home.window(), Qt::LeftButton, {},
                      copy->mapToScene(QPointF(copy->width() / 2, copy->height() / 2)).toPoint());
    EXPECT_EQ(copy->property("text").toString(), QStringLiteral("Copy week as image"));

    // What is on the clipboard now is this process's to give: every type as the other application had it.
    user.end();
    EXPECT_EQ(user.asOthersSeeIt(), user.held());
}
