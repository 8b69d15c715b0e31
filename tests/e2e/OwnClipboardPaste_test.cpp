// The program's own text fields and the clipboard the program itself holds, on a private X session. After a fix
// through the clipboard the program serves the user's clipboard it put back: Ctrl+V in each of its fields (Home's
// word field and try-it box, Settings' dictionary field, the setup's practice box) pastes it at once, and the
// field goes on taking keys. A copy out of one of its fields is the user's clipboard like any other: a fix
// through the clipboard saves it and puts it back.
#include "e2e/LinuxDesktop.h"
#include "e2e/UsersClipboard.h"
#include "support/KeyringProgramTest.h"
#include "support/LocalFixService.h"
#include "support/RigApps.h"
#include "support/RigClipboard.h"
#include "support/RunningProgram.h"

#include "setup/TrySample.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <atspi/atspi.h>

#include <algorithm>
#include <iostream>

// Last: Xlib's macros would spoil the headers above.
#include "X11TestRig.h"

using namespace mendra;
using rig::RunningProgram;

namespace {

const QString misspelt = QStringLiteral("teh adress untill tomorow");
const QString fixedText = QStringLiteral("the address until tomorrow");
// The plain text of the user's clipboard (UsersClipboard).
const QString usersText = QStringLiteral("the user's own text \u00e9");
constexpr int vKey = 55; // the X keycode of V
// Well past anything a loaded machine takes; a paste that waits on a clipboard nobody serves never arrives.
constexpr int arrivalDeadlineMs = 15000;

// One of the program's editable fields: the window that holds it (its title as a pattern for xdotool) and how
// the independent accessibility client tells its node.
struct Field {
    const char* name;
    QString window;
    std::function<bool(const QJsonObject&)> node;
};

bool named(const QJsonObject& node, const QString& name)
{
    return node[QStringLiteral("name")].toString() == name;
}

bool holdsThePracticeSentence(const QJsonObject& node)
{
    return node[QStringLiteral("role")].toString() != QStringLiteral("label")
        && node[QStringLiteral("text")].toString().startsWith(TrySample(TrySample::en).text().left(20));
}

const Field fields[] = {
    {"Home's word field", QStringLiteral("^Corvane$"),
     [](const QJsonObject& n) { return named(n, QStringLiteral("Add a word or name")); }},
    {"Home's try-it box", QStringLiteral("^Corvane$"), holdsThePracticeSentence},
    {"Settings' dictionary field", QStringLiteral("^Corvane Settings$"),
     [](const QJsonObject& n) { return named(n, QStringLiteral("Add a word")); }},
    {"the setup's practice box", QStringLiteral("^Corvane practice$"), holdsThePracticeSentence},
};

// What a paste took: from the key press to the first read of the field that holds the text, and the longest
// time the program took to answer one read meanwhile.
struct Arrival {
    qint64 ms = -1;
    qint64 longestAnswerMs = 0;
};

class OwnClipboardPaste : public rig::KeyringProgramTest {
protected:
    void SetUp() override
    {
        KeyringProgramTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(service.ok()) << qPrintable(service.error());
        ASSERT_TRUE(desktop.clipboardOpen());
        // A Qt box under a chat program's class: the program reads and writes it through the clipboard.
        box = rig::App::start(
            QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_text_fixture"),
            {QStringLiteral("--text"), misspelt, QStringLiteral("--wm-class"), QStringLiteral("Slack")});
        ASSERT_TRUE(box);
        // Home, and the setup's practice box in a window of its own, at start.
        ASSERT_TRUE(program.start({QStringLiteral("--show-home"), QStringLiteral("--practice-window"),
                                   QStringLiteral("--no-onboarding"), QStringLiteral("--no-move-check")},
                                  {{QStringLiteral("MendraAPIBase"), service.baseURL().toString()},
                                   {QStringLiteral("MendraTapTrigger"), QStringLiteral("off")}}))
            << qPrintable(program.log());
        QProcess open;
        open.start(RunningProgram::path(), {QStringLiteral("mendra://settings")});
        ASSERT_TRUE(open.waitForFinished(15000));
        ASSERT_TRUE(program.waitForLog(QStringLiteral("window: settings shown"))) << qPrintable(program.log());
        for (const Field& field : fields)
            ASSERT_TRUE(rig::waitUntil([&] { return windowOf(field).has_value(); })) << field.name;
    }

    // The id of the field's window, as xdotool names it.
    std::optional<QString> windowOf(const Field& field)
    {
        const auto found = rig::xdotool({QStringLiteral("search"), QStringLiteral("--all"),
                                         QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                         QString::number(program.pid()), QStringLiteral("--name"), field.window});
        if (!found || found->isEmpty())
            return std::nullopt;
        return found->section(QLatin1Char('\n'), 0, 0);
    }

    // Brings the field's window to the front, clicks into the field and takes its node from the focus; a null
    // element, with the reason recorded, when any of that fails.
    AtspiElement clickInto(const Field& field)
    {
        const auto window = windowOf(field);
        if (!window || !rig::xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), *window})) {
            ADD_FAILURE() << "the window did not come to the front";
            return {};
        }
        const auto area = rig::windowGeometry(*window);
        std::optional<QPoint> middle;
        QJsonArray seen;
        rig::waitUntil([&] {
            seen = rig::accessibleTexts(program.pid());
            bool below = false;
            for (const QJsonValue& node : std::as_const(seen)) {
                const QJsonArray e = node[QStringLiteral("extents")].toArray();
                const QRect place(e.at(0).toInt(), e.at(1).toInt(), e.at(2).toInt(), e.at(3).toInt());
                if (!field.node(node.toObject()) || place.isEmpty() || !area
                    || !QRect(area->x(), 0, area->width(), 1 << 16).contains(place.center()))
                    continue;
                if (area->contains(place))
                    middle = place.center();
                else
                    below = place.top() > area->top();
            }
            // A field further down the form: the mouse wheel over the window scrolls to it.
            if (!middle && area)
                rig::xdotool({QStringLiteral("mousemove"), QString::number(area->center().x()),
                              QString::number(area->center().y()), QStringLiteral("click"),
                              below ? QStringLiteral("5") : QStringLiteral("4")});
            return middle.has_value();
        });
        if (!middle || !rig::clickAt(*middle)) {
            ADD_FAILURE() << "no field to click in the window at " << (area ? area->x() : -1) << ","
                          << (area ? area->y() : -1) << ": " << QJsonDocument(seen).toJson().toStdString();
            return {};
        }
        AtspiElement focused;
        const bool found = rig::waitUntil([&] {
            focused = desktop.focus.focusedElementOf(qint32(program.pid()));
            const auto states = focused ? focused.states() : std::nullopt;
            return states && states->has(ATSPI_STATE_FOCUSED) && focused.hasText();
        });
        if (!found)
            ADD_FAILURE() << "the field clicked at " << middle->x() << "," << middle->y() << " took no focus";
        return found ? focused : AtspiElement();
    }

    // Ctrl+V pressed through XTest, and the field read as fast as the program answers until the text is in it.
    Arrival paste(const AtspiElement& field)
    {
        e2e::XTestDriver keys;
        Arrival arrival;
        QElapsedTimer clock;
        clock.start();
        keys.press(e2e::Keys::leftControl);
        keys.press(vKey);
        keys.release(vKey);
        keys.release(e2e::Keys::leftControl);
        while (clock.elapsed() < arrivalDeadlineMs) {
            const qint64 asked = clock.elapsed();
            const auto text = field.wholeText(field.unit());
            arrival.longestAnswerMs = std::max(arrival.longestAnswerMs, clock.elapsed() - asked);
            if (text && text->contains(usersText)) {
                arrival.ms = clock.elapsed();
                break;
            }
        }
        return arrival;
    }

    // A fix through the clipboard in the box, as the user fires it.
    bool fixInTheBox()
    {
        if (!box->activate() || !rig::waitUntil([&] { return rig::focusedText(box->pid()) == misspelt; })
            || !rig::pressKeys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+alt+g")}))
            return false;
        return program.waitForLog(QStringLiteral("fix trigger=hotkey outcome=pasted"), 1)
            && rig::waitUntil([&] { return rig::focusedText(box->pid()) == fixedText; });
    }

    mendra::testing::LocalFixService service{{}, {QStringLiteral("--plain-http")}};
    e2e::LinuxDesktop desktop;
    std::unique_ptr<rig::App> box;
    RunningProgram program;
};

} // namespace

TEST_F(OwnClipboardPaste, EveryFieldPastesTheClipboardTheProgramServesAtOnce)
{
    e2e::UsersClipboard users;
    ASSERT_TRUE(users.own());
    ASSERT_TRUE(fixInTheBox()) << qPrintable(program.log());
    // The program holds the user's clipboard now: the application that put it there is gone.
    users.end();
    ASSERT_EQ(users.asOthersSeeIt(), users.held());

    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        const AtspiElement element = clickInto(field);
        ASSERT_TRUE(element) << "no focused field";
        const Arrival arrival = paste(element);
        std::cout << field.name << ": pasted after " << arrival.ms << " ms, the longest answer meanwhile "
                  << arrival.longestAnswerMs << " ms" << std::endl;
        RecordProperty(field.name, int(arrival.ms));
        ASSERT_GE(arrival.ms, 0) << "nothing was pasted within " << arrivalDeadlineMs << " ms";
        // The field goes on taking keys, after what was pasted.
        ASSERT_TRUE(rig::pressKeys({QStringLiteral("x")}));
        EXPECT_TRUE(rig::waitUntil([&] {
            return element.wholeText(element.unit()).value_or(QString()).contains(usersText + QLatin1Char('x'));
        }));
    }
    // Every paste was served by the program, and the clipboard is still the user's whole.
    EXPECT_EQ(users.asOthersSeeIt(), users.held());
}

TEST_F(OwnClipboardPaste, ACopyOutOfAFieldIsTheClipboardAFixPutsBack)
{
    const Field& dictionary = fields[2];
    const AtspiElement element = clickInto(dictionary);
    ASSERT_TRUE(element) << "no focused field";
    ASSERT_TRUE(rig::xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                              QStringLiteral("Zanzibar")}));
    ASSERT_TRUE(rig::waitUntil([&] { return element.wholeText(element.unit()) == QStringLiteral("Zanzibar"); }));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}));
    ASSERT_TRUE(rig::waitUntil([] { return rig::xclipRead(QStringLiteral("UTF8_STRING")) == "Zanzibar"; }));

    // The fix saves that clipboard, pastes through it and puts it back whole.
    ASSERT_TRUE(fixInTheBox()) << qPrintable(program.log());
    EXPECT_FALSE(program.log().contains(QStringLiteral("could not restore"))) << qPrintable(program.log());
    EXPECT_EQ(rig::xclipRead(QStringLiteral("UTF8_STRING")), QByteArray("Zanzibar"));
    EXPECT_EQ(rig::xclipRead(QStringLiteral("text/plain")), QByteArray("Zanzibar"));
}
