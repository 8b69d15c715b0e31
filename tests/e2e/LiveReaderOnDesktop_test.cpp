// The live selection reader over the real Linux adapters, as the application composes it, against real
// programs in the rig: a selection, a caret alone, a password box and an editor that copies whole lines.
#include "accessibility/AtspiBoxLooks.h"
#include "accessibility/AtspiElement.h"
#include "capture/CaretField.h"

#include "e2e/LinuxReading.h"
#include "support/QtPrinters.h"
#include "support/RigApps.h"
#include "support/RigClipboard.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

using namespace mendra;
using e2e::Toolkit;

namespace {

const QString boxText = QStringLiteral("Ths is a tst \U0001F600 of teh box.");

class LiveReaderOnDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig::accessibilityUp())
            GTEST_FAIL() << "run through scripts/xsession-rig (ctest does)";
        ASSERT_TRUE(reading.desktop.clipboard);
    }

    e2e::LinuxReading reading;
    e2e::LinuxDesktop& desktop = reading.adapters();
    e2e::RigTextApps apps{desktop};
};

} // namespace

TEST_F(LiveReaderOnDesktop, SelectionInAnEditorIsReadWithItsBoxAndAPasteAsTheWayBack)
{
    auto [app, field] = apps.open(Toolkit::mousepad, QString(), boxText);
    ASSERT_TRUE(app && field);
    const TextSpan span{13, 5};
    ASSERT_TRUE(field->setSelectedRange(span));
    ASSERT_TRUE(rig::waitUntil([&] { return field->selectedRange() == span; }, 5000));

    const SelectionRead read = reading.readLive();
    ASSERT_TRUE(read) << qPrintable(read.error().description());
    ASSERT_TRUE(read.value());
    const SelectionSnapshot& snapshot = *read.value();
    EXPECT_EQ(snapshot.text, QStringLiteral("\U0001F600 of"));
    EXPECT_EQ(snapshot.range, span);
    const auto box = std::dynamic_pointer_cast<CaretField>(snapshot.target);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->pid(), app->pid());
    EXPECT_EQ(box->elementKey(), field->elementKey());
    // Range edits are not trusted on this desktop, so the selection can go back by a paste.
    EXPECT_TRUE(snapshot.pasteFallback);
    EXPECT_FALSE(snapshot.paste || snapshot.isWholeBox());
}

TEST_F(LiveReaderOnDesktop, CaretAloneGivesTheWholeBox)
{
    auto [app, field] = apps.open(Toolkit::mousepad, QString(), boxText);
    ASSERT_TRUE(app && field);
    ASSERT_TRUE(field->setSelectedRange({4, 0}));
    ASSERT_TRUE(rig::waitUntil([&] { return field->selectedRange() == TextSpan{4, 0}; }, 5000));

    const SelectionRead read = reading.readLive();
    ASSERT_TRUE(read) << qPrintable(read.error().description());
    ASSERT_TRUE(read.value());
    EXPECT_EQ(read.value()->text, field->currentValue());
    EXPECT_TRUE(read.value()->text.startsWith(boxText));
    EXPECT_TRUE(read.value()->isWholeBox());
    ASSERT_TRUE(read.value()->target);
    EXPECT_EQ(read.value()->target->elementKey(), field->elementKey());
}

TEST_F(LiveReaderOnDesktop, PasswordBoxGivesNothingAndLeavesTheClipboardAlone)
{
    for (const Toolkit toolkit : {Toolkit::gtk, Toolkit::qt}) {
        SCOPED_TRACE(e2e::nameOf(toolkit));
        auto [app, field] = apps.open(toolkit, QStringLiteral("password"), boxText);
        ASSERT_TRUE(app && field);
        ASSERT_TRUE(rig::xdotool({QStringLiteral("type"), QStringLiteral("hunter2")}));
        ASSERT_TRUE(rig::waitUntil([&] { return field->characterCount() == 7; }, 5000));
        ASSERT_TRUE(rig::xclipWrite("the user's"));
        ASSERT_TRUE(rig::waitUntil([] { return rig::xclipRead(QStringLiteral("UTF8_STRING")) == "the user's"; }));
        const qint64 count = reading.desktop.store->changeCount();

        // A caret: the whole box is refused. All selected: what the box shows is bullets, not its text.
        const struct {
            const char* keys;
            TextSpan span;
        } selections[] = {{"End", {7, 0}}, {"ctrl+a", {0, 7}}};
        for (const auto& selection : selections) {
            SCOPED_TRACE(selection.keys);
            // Keys, as the user would: Qt takes no selection into its password box over the bus.
            ASSERT_TRUE(rig::pressKeys({QString::fromLatin1(selection.keys)}));
            ASSERT_TRUE(rig::waitUntil(
                [&] {
                    const auto range = field->selectedRange();
                    return !range || *range == selection.span; // Qt may not tell
                },
                5000));
            const SelectionRead read = reading.readLive();
            ASSERT_TRUE(read) << qPrintable(read.error().description());
            EXPECT_EQ(read.value(), std::nullopt);
        }
        EXPECT_EQ(reading.desktop.store->changeCount(), count);
    }
}

TEST_F(LiveReaderOnDesktop, NoRangeInALineCopyEditorIsRefusedElsewhereReadOn)
{
    // The focus on a button: nothing with text to read a range from.
    const struct {
        const char* wmClass;
        std::optional<SelectionReadError> refusal;
    } cases[] = {{"jetbrains-idea", SelectionReadError::cannotVerifySelection}, {nullptr, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wmClass ? c.wmClass : "own class");
        QStringList args{rig::fixture(QStringLiteral("gtk_text_fixture.py")), QStringLiteral("--focus"),
                         QStringLiteral("button")};
        if (c.wmClass)
            args += {QStringLiteral("--wm-class"), QString::fromLatin1(c.wmClass)};
        auto app = rig::App::start(QStringLiteral("/usr/bin/python3"), args);
        ASSERT_TRUE(app);
        ASSERT_TRUE(app->activate());
        ASSERT_TRUE(rig::waitUntil([&] {
            const auto front = desktop.front.current();
            return front && front->pid == app->pid()
                && (!c.wmClass || front->bundleID == QString::fromLatin1(c.wmClass));
        }));

        const SelectionRead read = reading.readLive();
        if (c.refusal) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error(), SelectionReadFailure(*c.refusal));
        } else {
            // Read on through the desktop's reader: a button has no selection and copies nothing.
            ASSERT_TRUE(read) << qPrintable(read.error().description());
            EXPECT_EQ(read.value(), std::nullopt);
        }
    }
}

// What this process reads of the text of `box`'s application while `work` runs: the [start, end) of every GetText
// it asks there, as the accessibility bus carries it. A read of the box's first five units follows the work: once
// the watch has seen it, it has seen everything before it.
std::vector<std::pair<qint64, qint64>> textReadsDuring(qint64 app, const AtspiElement& box,
                                                       const std::function<void()>& work)
{
    QProcess calls;
    calls.start(QStringLiteral("/usr/bin/python3"),
                {rig::fixture(QStringLiteral("a11y_calls.py")), QString::number(QCoreApplication::applicationPid()),
                 QString::number(app), QStringLiteral("--member"), QStringLiteral("GetText")});
    while (!calls.canReadLine() && calls.waitForReadyRead(15000)) {
    }
    EXPECT_EQ(calls.readLine(), "watching\n") << calls.readAllStandardError().toStdString();
    work();
    box.text(0, 5);
    std::vector<std::pair<qint64, qint64>> reads;
    const auto marked = [&reads] { return !reads.empty() && reads.back() == std::pair<qint64, qint64>(0, 5); };
    while (!marked() && (calls.canReadLine() || calls.waitForReadyRead(15000))) {
        const QJsonArray args = QJsonDocument::fromJson(calls.readLine()).object()[QStringLiteral("args")].toArray();
        if (args.size() == 2)
            reads.emplace_back(args[0].toInteger(), args[1].toInteger());
    }
    EXPECT_TRUE(marked()) << "the watch saw the read that follows the work";
    calls.terminate();
    EXPECT_TRUE(calls.waitForFinished(15000));
    return reads;
}

// A caret in a box of 4,500 characters: too long to fix whole, said from the box's count before its text is read
// beyond what a look at the box reads anyway (GTK counts code points, Qt UTF-16 units); a part of it selected is
// read as any selection. The reads are watched on the bus for Qt only: GTK's applications answer over a connection
// of their own with each client, which the bus does not carry.
TEST_F(LiveReaderOnDesktop, CaretInABoxOverTheLimitIsTooLongWithoutItsTextReadAndASelectionThereIsRead)
{
    const QString longText = QStringLiteral("Ths is a tst \U0001F600 of teh box. ").repeated(150);
    for (const Toolkit toolkit : {Toolkit::gtk, Toolkit::qt}) {
        SCOPED_TRACE(e2e::nameOf(toolkit));
        auto [app, field] = apps.open(toolkit, QStringLiteral("notes"), longText);
        ASSERT_TRUE(app && field);
        ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+End")}));
        ASSERT_TRUE(rig::waitUntil([&] { return field->selectedRange() == TextSpan{longText.size(), 0}; }, 5000));

        std::optional<SelectionRead> caret;
        const auto readCaret = [&] {
            desktop.connection.turns().next(); // read afresh, as at a fix
            caret = reading.readLive();
        };
        if (toolkit == Toolkit::qt) {
            for (const auto& [start, end] : textReadsDuring(app->pid(), field->element(), readCaret))
                EXPECT_TRUE(end >= 0 && end - start <= AtspiBoxLooks::leadUnits)
                    << "GetText(" << start << ", " << end << ")";
        } else {
            readCaret();
        }
        ASSERT_TRUE(caret && !*caret);
        EXPECT_EQ(caret->error(), SelectionReadFailure(SelectionReadError::fieldTooLong));

        ASSERT_TRUE(rig::pressKeys({QStringLiteral("shift+Left")}, 5));
        ASSERT_TRUE(rig::waitUntil([&] { return field->selectedRange() == TextSpan{longText.size() - 5, 5}; }, 5000));
        const SelectionRead part = reading.readLive();
        ASSERT_TRUE(part) << qPrintable(part.error().description());
        ASSERT_TRUE(part.value());
        EXPECT_EQ(part.value()->text, QStringLiteral("box. "));
    }
}
