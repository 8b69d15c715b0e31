// The program's practice box on a private X session: the fix shortcut fixes the practice sentence in place
// through the local fixing service, Ctrl+Z brings the sentence back, nothing is counted, and typing a misspelt
// word again underlines it.
#include "setup/TrySample.h"
#include "support/KeyringProgramTest.h"
#include "support/LocalFixService.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

// Last: Xlib's macros would spoil the headers above.
#include "X11TestRig.h"

using namespace mendra;
using rig::RunningProgram;

namespace {

const QString sentence = TrySample(TrySample::en).text();
const QString fixed = TrySample(TrySample::en).fixed();

// The practice box as another accessibility client reads it: its text, selection and focus.
std::optional<QJsonObject> practiceBox(qint64 pid)
{
    for (const QJsonValue& node : rig::accessibleTexts(pid))
        if (node[QStringLiteral("role")].toString() != QStringLiteral("label"))
            return node.toObject();
    return std::nullopt;
}

QString boxText(qint64 pid)
{
    const auto box = practiceBox(pid);
    return box ? (*box)[QStringLiteral("text")].toString() : QStringLiteral("<no box>");
}

// Pixels of the typo colour (#B93815, antialiased on white): where the underlines are.
QList<QPoint> underlinePixels(const QImage& image)
{
    QList<QPoint> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) > 120 && qRed(pixel) - qGreen(pixel) > 60)
                found.append(QPoint(x, y));
        }
    return found;
}

QString marksLine(const QString& marks)
{
    return QStringLiteral("practice window: marks=[%1]").arg(marks);
}

} // namespace

TEST(PracticeFix, TheShortcutFixesThePracticeSentenceInPlaceAndCtrlZUndoesIt)
{
    if (!rig::accessibilityUp())
        GTEST_FAIL() << "run through scripts/xsession-rig (ctest does)";
    if (const auto why = RunningProgram::logUnreadable())
        GTEST_SKIP() << qPrintable(*why);
    ASSERT_TRUE(rig::keyring->startKeyring()) << qPrintable(rig::keyring->unavailable());
    mendra::testing::LocalFixService service({mendra::testing::LocalFixService::fixesOnceTo(fixed)},
                                             {QStringLiteral("--plain-http")});
    ASSERT_TRUE(service.ok()) << qPrintable(service.error());

    RunningProgram program;
    // No setup window: it would take the keyboard from the practice box.
    ASSERT_TRUE(program.start({QStringLiteral("--practice-window"), QStringLiteral("--no-move-check"),
                               QStringLiteral("--no-onboarding")},
                              {{QStringLiteral("MendraAPIBase"), service.baseURL().toString()}}))
        << qPrintable(program.log());
    const QString allMarks = QStringLiteral("0+5,12+3,32+7,50+4,55+2,58+4");
    ASSERT_TRUE(program.waitForLog(marksLine(allMarks))) << qPrintable(program.log());

    // The editor holds the sentence, selected whole, with the keyboard focus.
    const auto window = rig::xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                                      QStringLiteral("^Corvane practice$")});
    ASSERT_TRUE(window && !window->isEmpty());
    const qint64 pid = rig::xdotool({QStringLiteral("getwindowpid"), *window}).value_or(QString()).toLongLong();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(rig::waitUntil([&] {
        const auto box = practiceBox(pid);
        return box && (*box)[QStringLiteral("text")].toString() == sentence
            && (*box)[QStringLiteral("focused")].toBool()
            && (*box)[QStringLiteral("selection")].toArray() == QJsonArray{QJsonArray{0, int(sentence.size())}};
    })) << QJsonDocument(rig::accessibleTexts(pid)).toJson().toStdString();
    const QVariantMap before = RunningProgram::preferences();

    // The program never calls itself on the accessibility bus: its toolkit answers there on the thread that would
    // be waiting.
    QProcess selfCalls;
    selfCalls.start(QStringLiteral("/usr/bin/python3"),
                    {rig::fixture(QStringLiteral("a11y_calls.py")), QString::number(pid)});
    // A whole line: the word and its end may come in two writes.
    while (!selfCalls.canReadLine() && selfCalls.waitForReadyRead(15000)) {
    }
    ASSERT_EQ(selfCalls.readLine(), "watching\n") << selfCalls.readAllStandardError().toStdString();

    // The real fix shortcut: a practice run, fixed in place and read back.
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+alt+g")}));
    ASSERT_TRUE(program.waitForLog(QStringLiteral("fix trigger=practice outcome=replaced(changedWords: 6, confirmed(")))
        << qPrintable(program.log());
    selfCalls.terminate();
    ASSERT_TRUE(selfCalls.waitForFinished(15000));
    EXPECT_EQ(selfCalls.readAllStandardOutput().toStdString(), "");
    EXPECT_TRUE(rig::waitUntil([&] { return boxText(pid) == fixed; })) << qPrintable(boxText(pid));
    EXPECT_TRUE(program.waitForLog(marksLine(QString()))) << "the fixed sentence has no typo left";
    const auto requests = service.requests(QStringLiteral("/v1/fix"));
    ASSERT_EQ(requests.size(), 1u);
    const QJsonObject body = QJsonDocument::fromJson(requests[0].body()).object();
    EXPECT_EQ(body[QStringLiteral("text")].toString(), sentence);
    EXPECT_EQ(body[QStringLiteral("lang")].toString(), QStringLiteral("auto"));

    // Ctrl+Z takes the fix back like a typed change.
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+z")}));
    EXPECT_TRUE(rig::waitUntil([&] { return boxText(pid) == sentence; })) << qPrintable(boxText(pid));
    EXPECT_TRUE(program.waitForLog(marksLine(allMarks), 2));

    // A practice fix counts nothing: the preference file holds what it held before, but for the remembered
    // tap-again hint that its pill showed.
    QVariantMap after = RunningProgram::preferences();
    EXPECT_EQ(after.take(QStringLiteral("MendraDeeperHintShown")), QVariant(true));
    EXPECT_EQ(after, before) << qPrintable(QJsonDocument(QJsonObject::fromVariantMap(before)).toJson() + "\n"
                                           + QJsonDocument(QJsonObject::fromVariantMap(after)).toJson());
    for (const QString& key : after.keys())
        EXPECT_FALSE(key.startsWith(QStringLiteral("MendraStats")) || key.startsWith(QStringLiteral("MendraCorrections")))
            << qPrintable(key);

    // A misspelt word typed again is underlined: in the editor's marks and on screen.
    const auto area = rig::windowGeometry(*window);
    ASSERT_TRUE(area);
    const QList<QPoint> underlined = underlinePixels(e2e::screenshot(*area));
    EXPECT_FALSE(underlined.isEmpty());
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+End")}));
    ASSERT_TRUE(rig::xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                              QStringLiteral(" wich")}));
    const QString typed = QString::number(sentence.size() + 1) + QStringLiteral("+4");
    ASSERT_TRUE(program.waitForLog(marksLine(allMarks + u',' + typed))) << qPrintable(program.log());
    EXPECT_EQ(boxText(pid), sentence + QStringLiteral(" wich"));
    QImage shot;
    EXPECT_TRUE(rig::waitUntil([&] {
        shot = e2e::screenshot(*area);
        return underlinePixels(shot).size() > underlined.size() + 8;
    }, 5000)) << "the new underline is not on screen";
    shot.save(QStringLiteral(MENDRA_BINARY_DIR "/e2e-practice.png"));
    EXPECT_EQ(program.log().count(QStringLiteral("fix trigger=")), 1) << qPrintable(program.log());
}
