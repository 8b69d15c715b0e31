// The program itself on a private X session with its probe switched on: the probe shortcut, pressed with xdotool
// over a Qt window, mousepad and Chromium in turn, each holding a canary sentence, saves one report per press
// that holds nothing of the canary, while the box keeps its text and the user's clipboard its every type byte for
// byte; over a password box the probe refuses before any key reaches it; on a page of ten thousand nodes the
// report is saved within two seconds of the press.
#include "e2e/UsersClipboard.h"
#include "probe/BoxProbe.h"
#include "support/BundleInfo.h"
#include "support/ProbeReportValidator.h"
#include "support/QtPrinters.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

using namespace mendra;
using rig::RunningProgram;

namespace {

const QString boxCanary = QStringLiteral("qzxjvk-ЖЩЮ-☃-7f3a9c \U0001F600 wvxqpj");

class RunningProbe : public rig::RunningProgramTest {
protected:
    // Presses the probe shortcut until the program has saved one more report, and gives that report's bytes.
    // A press while the last probe's result still shows is ignored, so it is pressed again a moment later.
    std::optional<QByteArray> probeOnce()
    {
        const auto ended = [this] {
            return program.log().count(reportLine) + program.log().count(QStringLiteral("probe not saved"));
        };
        const qsizetype before = ended();
        const qsizetype savedBefore = program.log().count(reportLine);
        const bool done = rig::waitUntil(
            [&] {
                if (ended() > before)
                    return true;
                if (!pressed.isValid() || pressed.elapsed() > 1000) {
                    rig::pressKeys({QStringLiteral("ctrl+alt+shift+p")});
                    pressed.start();
                }
                return false;
            },
            30000);
        if (!done || program.log().count(reportLine) == savedBefore) // not saved
            return std::nullopt;
        return lastReport();
    }

    // The report the log names last, from the reports' folder: the log names the file alone.
    std::optional<QByteArray> lastReport()
    {
        QString name;
        for (auto match = reportLine.globalMatch(program.log()); match.hasNext();)
            name = match.next().captured(1);
        QFile file(QDir(reportFolder()).filePath(name));
        if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    static QString reportFolder() { return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/mendra/probe"); }

    static inline const QRegularExpression reportLine{QStringLiteral("probe report: (\\S+)")};

    static QJsonObject parsed(const QByteArray& bytes) { return QJsonDocument::fromJson(bytes).object(); }

    // What a report may never hold: anything of the canary, anything outside its vocabulary.
    static void expectPrivate(const QByteArray& bytes)
    {
        EXPECT_EQ(mendra::testing::probeReportProblems(bytes), QStringList());
        EXPECT_EQ(mendra::testing::canaryLeaks(bytes, boxCanary), QStringList());
    }

    QTemporaryDir files;
    RunningProgram program;
    QElapsedTimer pressed;
};

} // namespace

TEST_F(RunningProbe, EachPressSavesAReportOfTheBoxInFrontAndPutsEverythingBack)
{
    e2e::UsersClipboard usersClipboard;
    ASSERT_TRUE(usersClipboard.own());
    ASSERT_TRUE(program.start({QStringLiteral("--no-move-check"), QStringLiteral("--no-onboarding")},
                              {{BoxProbe::enabledKey, true}}))
        << qPrintable(program.log());
    const auto info = BundleInfo::read(QStringLiteral(MENDRA_BINARY_DIR "/Corvane/Info.plist"));
    ASSERT_TRUE(info);

    const struct {
        const char* name;
        bool pasteRoute; // a fix in it goes by the clipboard
        std::function<std::unique_ptr<rig::App>()> start;
    } cases[] = {
        {"Qt window", false,
         [] {
             return rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_text_fixture"),
                                    {QStringLiteral("--text"), boxCanary});
         }},
        {"mousepad", false,
         [this] {
             return rig::App::start(QStringLiteral("mousepad"),
                                    {QStringLiteral("--disable-server"),
                                     rig::writeFile(files, QStringLiteral("note.txt"), boxCanary.toUtf8())});
         }},
        {"Chromium", true, [] { return rig::App::startChromium({boxCanary}); }},
    };
    int reports = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = c.start();
        ASSERT_TRUE(app && app->activate());
        ASSERT_TRUE(rig::waitUntil([&] { return rig::focusedText(app->pid()) == boxCanary; }));

        const auto bytes = probeOnce();
        ASSERT_TRUE(bytes) << qPrintable(program.log());
        ++reports;
        const QJsonObject report = parsed(*bytes);
        EXPECT_EQ(report[QStringLiteral("status")], QStringLiteral("completed")) << bytes->constData();
        expectPrivate(*bytes);
        EXPECT_EQ(report[QStringLiteral("keys")][QStringLiteral("paste")], 0);
        EXPECT_EQ(report[QStringLiteral("restore")][QStringLiteral("pasteboardWrites")], 0);
        const QJsonObject own = report[QStringLiteral("app")].toObject();
        EXPECT_EQ(own[QStringLiteral("takesPastePath")], c.pasteRoute);
        EXPECT_EQ(own[QStringLiteral("corvaneVersion")].toString(),
                  info->value(QStringLiteral("CFBundleShortVersionString")).toString());
        EXPECT_EQ(own[QStringLiteral("corvaneBuild")].toString(),
                  info->value(QStringLiteral("MendraGitSHA")).toString()); // both absent outside a git checkout

        // Nothing was typed or pasted into the box, and the clipboard holds the user's own again.
        EXPECT_EQ(rig::focusedText(app->pid()), boxCanary);
        EXPECT_EQ(usersClipboard.asOthersSeeIt(), usersClipboard.held());
    }

    // One file per press, and the program's probe lines hold the status and the file's name only: not the folder,
    // which names the user's home.
    EXPECT_EQ(QDir(reportFolder()).entryList({QStringLiteral("probe-*.json")}, QDir::Files).size(), reports);
    const QStringList lines = program.log().split(QLatin1Char('\n')).filter(QStringLiteral("probe "));
    EXPECT_EQ(lines.filter(QStringLiteral("probe saved status=completed")).size(), reports)
        << qPrintable(lines.join(u'\n'));
    EXPECT_EQ(mendra::testing::canaryLeaks(lines.join(u'\n').toUtf8(), boxCanary), QStringList());
    EXPECT_FALSE(lines.join(u'\n').contains(qEnvironmentVariable("XDG_DATA_HOME"))) << qPrintable(lines.join(u'\n'));
}

TEST_F(RunningProbe, APageOfTenThousandNodesIsReportedWithinTwoSecondsOfThePress)
{
    ASSERT_TRUE(program.start({QStringLiteral("--no-move-check"), QStringLiteral("--no-onboarding")},
                              {{BoxProbe::enabledKey, true}}))
        << qPrintable(program.log());
    constexpr int paragraphs = 10000;
    rig::ChromiumPage page{boxCanary};
    page.filler = paragraphs;
    auto app = rig::App::startChromium(page);
    ASSERT_TRUE(app && app->activate());
    // What the page costs Chromium is paid before the press: its whole tree is on the accessibility bus.
    ASSERT_TRUE(rig::waitUntil(
        [&] {
            const QList<qint64> sizes = rig::webDocumentSizes(app->pid());
            return !sizes.isEmpty() && sizes.first() > paragraphs;
        },
        60000));

    // From the moment the press is sent: the probe starts at the key-down, before the keys are let go.
    QElapsedTimer sincePress;
    sincePress.start();
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+alt+shift+p")}));
    const bool saved = rig::waitUntil([&] { return program.log().contains(reportLine); }, 30000);
    const qint64 ms = sincePress.elapsed();
    ASSERT_TRUE(saved) << qPrintable(program.log());
    EXPECT_LT(ms, 2000) << "saved " << ms << " ms after the press";

    const auto bytes = lastReport();
    ASSERT_TRUE(bytes);
    const QJsonObject report = parsed(*bytes);
    EXPECT_EQ(report[QStringLiteral("status")], QStringLiteral("completed")) << bytes->constData();
    expectPrivate(*bytes);
    // The page's document is the box's parent: its ten thousand children are counted, and none is read.
    const QJsonArray ancestors = report[QStringLiteral("ancestors")].toArray();
    ASSERT_FALSE(ancestors.isEmpty());
    EXPECT_EQ(ancestors.first()[QStringLiteral("role")], QStringLiteral("AXWebArea"));
    EXPECT_GT(ancestors.first()[QStringLiteral("childCount")].toInteger(), paragraphs);
    const QJsonObject timings = report[QStringLiteral("timingsMs")].toObject();
    std::cout << "[ figures ] saved " << ms << " ms after the press; probe total "
              << timings[QStringLiteral("total")].toInteger() << " ms, tree "
              << timings[QStringLiteral("tree")].toInteger() << " ms" << std::endl;
}

TEST_F(RunningProbe, APasswordBoxIsRefusedBeforeAnyKeyReachesIt)
{
    const QString keyLog = files.filePath(QStringLiteral("keys.log"));
    auto app = rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_text_fixture"),
                               {QStringLiteral("--text"), boxCanary, QStringLiteral("--focus"),
                                QStringLiteral("password"), QStringLiteral("--key-log"), keyLog});
    ASSERT_TRUE(app);
    ASSERT_TRUE(program.start({QStringLiteral("--no-move-check"), QStringLiteral("--no-onboarding")},
                              {{BoxProbe::enabledKey, true}}))
        << qPrintable(program.log());
    ASSERT_TRUE(app->activate());

    const auto bytes = probeOnce();
    ASSERT_TRUE(bytes) << qPrintable(program.log());
    const QJsonObject report = parsed(*bytes);
    EXPECT_EQ(report[QStringLiteral("status")], QStringLiteral("refused: secure field"));
    EXPECT_EQ(report.keys(), (QStringList{QStringLiteral("app"), QStringLiteral("schema"), QStringLiteral("status")}));
    expectPrivate(*bytes);

    // The box saw the shortcut's own modifier keys, and no key of the probe's.
    QFile file(keyLog);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<int> modifiers = {Qt::Key_Control, Qt::Key_Alt, Qt::Key_Shift, Qt::Key_Meta};
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    EXPECT_GE(lines.size(), 3) << "the shortcut's modifiers were not seen";
    for (const QByteArray& line : lines) {
        bool number = false;
        const int key = line.split(' ').value(1).toInt(&number, 16);
        EXPECT_TRUE(number && modifiers.contains(key)) << line.constData();
    }
}
