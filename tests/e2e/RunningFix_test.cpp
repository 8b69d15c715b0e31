// The program itself on a private X session, fixing in real text boxes through its triggers against the local
// fixing service.
#include "capture/ClipboardTargetNames.h"
#include "e2e/ClipboardReader.h"
#include "e2e/UsersClipboard.h"
#include "support/KeyringProgramTest.h"
#include "support/LocalFixService.h"
#include "support/QtPrinters.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Last: Xlib's macros would spoil the headers above.
#include "X11TestRig.h"

using namespace mendra;
using rig::RunningProgram;

namespace {

const QString misspelt = QStringLiteral("teh adress untill tomorow");

class RunningFix : public rig::KeyringProgramTest {};

} // namespace

// Escape while the request is out ends the run as cancelled: the request is dropped and the box keeps its text.
TEST_F(RunningFix, EscapeDuringASlowRequestCancelsTheRun)
{
    // The fix is answered only after 8 s, longer than the test waits.
    mendra::testing::LocalFixService service(
        {QJsonObject{{"path", "/v1/fix"}, {"delayMs", 8000}}},
        {QStringLiteral("--plain-http")});
    ASSERT_TRUE(service.ok()) << qPrintable(service.error());

    auto box = rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_text_fixture"),
                               {QStringLiteral("--text"), misspelt, QStringLiteral("--focus"), QStringLiteral("title")});
    ASSERT_TRUE(box);
    RunningProgram program;
    ASSERT_TRUE(program.start({}, {{QStringLiteral("MendraAPIBase"), service.baseURL().toString()}}))
        << qPrintable(program.log());
    // The setup window of a first launch comes up: the box goes back to the front once it has.
    ASSERT_TRUE(program.waitForLog(QStringLiteral("window: setup shown")));
    rig::waitUntil([] { return false; }, 500);
    ASSERT_TRUE(box->activate());
    ASSERT_TRUE(rig::waitUntil([&] { return rig::focusedText(box->pid()) == misspelt; }));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+a")}));

    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+alt+g")}));
    ASSERT_TRUE(rig::waitUntil([&] { return !service.requests(QStringLiteral("/v1/fix")).empty(); }, 10000))
        << qPrintable(program.log());
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("Escape")}));

    EXPECT_TRUE(program.waitForLog(QStringLiteral("fix trigger=hotkey outcome=cancelled"), 1))
        << qPrintable(program.log());
    EXPECT_TRUE(rig::waitUntil([&] { return !service.events(QStringLiteral("abandoned")).empty(); }, 5000))
        << "the request was not dropped";
    EXPECT_EQ(service.requests(QStringLiteral("/v1/fix")).size(), 1);
    EXPECT_EQ(rig::focusedText(box->pid()), misspelt);
    EXPECT_EQ(program.log().count(QStringLiteral("fix trigger=")), 1) << qPrintable(program.log());
}

namespace {

// One step of a press: a key going down or up (X keycodes, sent through XTest), or a pause.
struct Step {
    enum Kind { down, up, pause } kind;
    int value = 0; // the keycode, or the pause in milliseconds
};

// One way of firing a fix, and the presses of it, each letting the keys come up in another order.
struct TriggerWay {
    const char* name;
    QVariantMap preferences;
    QString logged; // the trigger's name in the program's fix line
    QList<QList<Step>> presses;
};

void PrintTo(const TriggerWay& way, std::ostream* os)
{
    *os << way.name;
}

// Ctrl+Alt+G pressed, then `after`.
QList<Step> chord(std::initializer_list<Step> after)
{
    return QList<Step>{{Step::down, e2e::Keys::leftControl}, {Step::down, e2e::Keys::leftAlt},
                       {Step::down, e2e::Keys::g}}
        + QList<Step>(after);
}

QList<Step> tap(int key, int holdMs)
{
    return {{Step::down, key}, {Step::pause, holdMs}, {Step::up, key}};
}

class RunningTriggers : public RunningFix, public ::testing::WithParamInterface<TriggerWay> {};

} // namespace

// Each way of firing fixes at every press, in a GTK 4 editor that was open before the program started: its box
// is found although no focus event of it reached the program, and nothing of one press stays held for the next.
TEST_P(RunningTriggers, EveryPressFixesWhateverOrderTheKeysComeUpIn)
{
    const TriggerWay& way = GetParam();
    mendra::testing::LocalFixService service({}, {QStringLiteral("--plain-http")});
    ASSERT_TRUE(service.ok()) << qPrintable(service.error());

    const QString start = QStringLiteral("I saw the cat");
    auto editor = rig::App::startTextEditor(start);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->activate());
    ASSERT_TRUE(rig::waitUntil([&] { return rig::focusedText(editor->pid()) == start; }));

    QVariantMap preferences = way.preferences;
    preferences.insert(QStringLiteral("MendraAPIBase"), service.baseURL().toString());
    RunningProgram program;
    // Set up and in place: no setup window waits for a key.
    ASSERT_TRUE(program.start({QStringLiteral("--no-onboarding"), QStringLiteral("--no-move-check")}, preferences))
        << qPrintable(program.log());
    ASSERT_TRUE(editor->activate());

    e2e::XTestDriver keys;
    ASSERT_TRUE(keys.isOpen());
    keys.setAutoRepeat(200, 30);
    const QString fixLine = QStringLiteral("fix trigger=%1 outcome=").arg(way.logged);
    QString expected = start;
    int fixes = 0;
    for (const QList<Step>& press : way.presses) {
        SCOPED_TRACE(fixes + 1);
        // A new misspelt word at the end, and only a caret: the whole box is fixed.
        ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+End")}));
        ASSERT_TRUE(rig::xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                                  QStringLiteral(" teh")}));
        ASSERT_TRUE(rig::waitUntil([&] { return rig::focusedText(editor->pid()) == expected + QStringLiteral(" teh"); }));
        expected += QStringLiteral(" the");

        ++fixes;
        for (const Step& step : press) {
            switch (step.kind) {
            case Step::down:
                keys.press(step.value);
                break;
            case Step::up:
                keys.release(step.value);
                break;
            case Step::pause:
                e2e::pump(step.value);
                break;
            }
        }
        ASSERT_TRUE(program.waitForLog(fixLine, fixes, 15000)) << qPrintable(program.log());
        EXPECT_TRUE(rig::waitUntil([&] { return rig::focusedText(editor->pid()) == expected; }, 5000))
            << qPrintable(rig::focusedText(editor->pid()).value_or(QStringLiteral("(none)"))) << "\n"
            << qPrintable(program.log());
    }
    EXPECT_EQ(program.log().count(QStringLiteral("fix trigger=")), fixes) << qPrintable(program.log());
    EXPECT_EQ(program.log().count(QStringLiteral("outcome=replaced")), fixes) << qPrintable(program.log());
    EXPECT_EQ(service.requests(QStringLiteral("/v1/fix")).size(), size_t(fixes));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RunningTriggers,
    ::testing::Values(
        // Ctrl+Alt+G let go G first; Ctrl and Alt first, G a moment later; and Alt, G, Ctrl.
        TriggerWay{"shortcut",
                   {{QStringLiteral("MendraTapTrigger"), QStringLiteral("off")}},
                   QStringLiteral("hotkey"),
                   {chord({{Step::up, e2e::Keys::g}, {Step::up, e2e::Keys::leftAlt}, {Step::up, e2e::Keys::leftControl}}),
                    chord({{Step::up, e2e::Keys::leftControl},
                           {Step::up, e2e::Keys::leftAlt},
                           {Step::pause, 300},
                           {Step::up, e2e::Keys::g}}),
                    chord({{Step::up, e2e::Keys::leftAlt}, {Step::up, e2e::Keys::g}, {Step::up, e2e::Keys::leftControl}})}},
        // Right Alt tapped alone, quickly and slowly: the fix comes a quarter of a second after its release.
        TriggerWay{"tap",
                   {{QStringLiteral("MendraTapTrigger"), QStringLiteral("key")},
                    {QStringLiteral("MendraTriggerKeyCode"), 61},
                    {QStringLiteral("MendraTriggerMode"), QStringLiteral("tap")}},
                   QStringLiteral("key"),
                   {tap(e2e::Keys::rightAlt, 40), tap(e2e::Keys::rightAlt, 250), tap(e2e::Keys::rightAlt, 40)}},
        // F18 pressed: let go at once, held a while (the fix waits for it: GTK programs show no focused box while
        // the program holds the keyboard for the key), and held with the server repeating it.
        TriggerWay{"press",
                   {{QStringLiteral("MendraTapTrigger"), QStringLiteral("key")},
                    {QStringLiteral("MendraTriggerKeyCode"), 79},
                    {QStringLiteral("MendraTriggerMode"), QStringLiteral("press")}},
                   QStringLiteral("key"),
                   {tap(e2e::Keys::f18, 40),
                    tap(e2e::Keys::f18, 600),
                    tap(e2e::Keys::f18, 1200)}}),
    [](const ::testing::TestParamInfo<TriggerWay>& info) { return std::string(info.param.name); });

// A press trigger's key never holds anyone's keyboard, not even while the program is stopped (a debugger, a
// hang): the key pressed then and the text typed after it reach mousepad. The press the stopped program could not
// answer fixes nothing once it runs again (the user has gone on); the next press fixes.
TEST_F(RunningFix, AStoppedProgramHoldsNoKeyboardAndTheNextPressAfterItFixes)
{
    mendra::testing::LocalFixService service({}, {QStringLiteral("--plain-http")});
    ASSERT_TRUE(service.ok()) << qPrintable(service.error());
    const QString start = QStringLiteral("I saw the cat");
    QTemporaryDir files;
    auto box = rig::App::start(QStringLiteral("mousepad"),
                               {QStringLiteral("--disable-server"),
                                rig::writeFile(files, QStringLiteral("note.txt"), start.toUtf8())});
    ASSERT_TRUE(box);
    RunningProgram program;
    ASSERT_TRUE(program.start({QStringLiteral("--no-onboarding"), QStringLiteral("--no-move-check")},
                              {{QStringLiteral("MendraAPIBase"), service.baseURL().toString()},
                               {QStringLiteral("MendraTapTrigger"), QStringLiteral("key")},
                               {QStringLiteral("MendraTriggerKeyCode"), 113},
                               {QStringLiteral("MendraTriggerMode"), QStringLiteral("press")}}))
        << qPrintable(program.log());
    ASSERT_TRUE(rig::waitUntil([] { return !e2e::grabIsFree(e2e::Keys::pause); })) << "Pause was never grabbed";
    ASSERT_TRUE(box->activate());
    ASSERT_TRUE(rig::waitUntil([&] { return rig::focusedText(box->pid()) == start; }));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+End")}));

    e2e::XTestDriver keys;
    ASSERT_TRUE(keys.isOpen());
    program.freeze();
    const auto pressed = std::chrono::steady_clock::now();
    keys.tap(e2e::Keys::pause, 60);
    ASSERT_TRUE(rig::xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                              QStringLiteral(" and teh dog")}));
    const QString typed = start + QStringLiteral(" and teh dog");
    EXPECT_TRUE(rig::waitUntil([&] { return rig::focusedText(box->pid()) == typed; }, 10000))
        << "mousepad holds " << qPrintable(rig::focusedText(box->pid()).value_or(QStringLiteral("(nothing)")));
    // Stopped well past the time after which a press is no longer the user's wish.
    rig::waitUntil([&] { return std::chrono::steady_clock::now() - pressed > std::chrono::seconds(2); }, 3000);
    program.thaw();

    ASSERT_TRUE(program.waitForLog(QStringLiteral("key trigger: a press read "))) << qPrintable(program.log());
    keys.tap(e2e::Keys::pause, 60);
    ASSERT_TRUE(program.waitForLog(QStringLiteral("fix trigger=key outcome="))) << qPrintable(program.log());
    EXPECT_TRUE(rig::waitUntil(
        [&] { return rig::focusedText(box->pid()) == start + QStringLiteral(" and the dog"); }, 10000))
        << qPrintable(rig::focusedText(box->pid()).value_or(QStringLiteral("(nothing)"))) << "\n"
        << qPrintable(program.log());
    EXPECT_EQ(program.log().count(QStringLiteral("fix trigger=")), 1) << qPrintable(program.log());
    EXPECT_EQ(service.requests(QStringLiteral("/v1/fix")).size(), size_t(1));
}

// The section key held down while the program is stopped (busy, in a debugger, a loaded machine): the program
// takes none of the keys typed meanwhile. The key does not repeat while held, so no repeat starts the key's grab
// again, which a stopped program would end only at the release, with every key typed until then its own.
TEST_F(RunningFix, AStoppedProgramTakesNoKeysWhileItsTriggerKeyIsHeld)
{
    mendra::testing::LocalFixService service({}, {QStringLiteral("--plain-http")});
    ASSERT_TRUE(service.ok()) << qPrintable(service.error());
    const QString start = QStringLiteral("I saw the cat");
    QTemporaryDir files;
    auto box = rig::App::start(QStringLiteral("mousepad"),
                               {QStringLiteral("--disable-server"),
                                rig::writeFile(files, QStringLiteral("note.txt"), start.toUtf8())});
    ASSERT_TRUE(box);
    RunningProgram program;
    ASSERT_TRUE(program.start({QStringLiteral("--no-onboarding"), QStringLiteral("--no-move-check")},
                              {{QStringLiteral("MendraAPIBase"), service.baseURL().toString()},
                               {QStringLiteral("MendraTapTrigger"), QStringLiteral("section")}}))
        << qPrintable(program.log());
    ASSERT_TRUE(rig::waitUntil([] { return !e2e::grabIsFree(e2e::Keys::tilde); })) << "the key was never grabbed";
    ASSERT_TRUE(box->activate());
    ASSERT_TRUE(rig::waitUntil([&] { return rig::focusedText(box->pid()) == start; }));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+End")}));

    e2e::XTestDriver keys;
    ASSERT_TRUE(keys.isOpen());
    keys.setAutoRepeat(300, 40);
    keys.press(e2e::Keys::tilde);
    ASSERT_TRUE(program.waitForLog(QStringLiteral("fix trigger="))) << qPrintable(program.log());
    program.freeze();
    // Past the repeat delay, with the key still down.
    rig::waitUntil([] { return false; }, 600);
    ASSERT_TRUE(rig::xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                              QStringLiteral(" and the dog")}));
    const QString typed = start + QStringLiteral(" and the dog");
    EXPECT_TRUE(rig::waitUntil([&] { return rig::focusedText(box->pid()) == typed; }, 10000))
        << "mousepad holds " << qPrintable(rig::focusedText(box->pid()).value_or(QStringLiteral("(nothing)")));
    keys.release(e2e::Keys::tilde);
    program.thaw();
    EXPECT_TRUE(rig::waitUntil([] { return e2e::keyRepeats(e2e::Keys::tilde) == true; }, 5000))
        << "the key repeats again once it is up";
    EXPECT_EQ(rig::focusedText(box->pid()), typed) << "nothing the key sent reached the box";
}

namespace {

// A clipboard manager in the session, the program, and Chromium on the chat page with its text selected and the
// user's clipboard held by another application.
class RunningFixWithTheClipboard : public RunningFix {
protected:
    void open(const rig::ChromiumPage& page)
    {
        ASSERT_TRUE(service.ok()) << qPrintable(service.error());
        manager = rig::ClipboardManager::start();
        ASSERT_TRUE(manager);
        browser = rig::App::startChromium(page);
        ASSERT_TRUE(browser);
        ASSERT_TRUE(program.start({QStringLiteral("--no-onboarding"), QStringLiteral("--no-move-check")},
                                  {{QStringLiteral("MendraAPIBase"), service.baseURL().toString()},
                                   {QStringLiteral("MendraTapTrigger"), QStringLiteral("off")}}))
            << qPrintable(program.log());
        ASSERT_TRUE(browser->activate());
        ASSERT_TRUE(rig::waitUntil([&] { return rig::focusedText(browser->pid()) == page.text; }));
        ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+a")}));
        ASSERT_TRUE(users.own());
    }

    mendra::testing::LocalFixService service{{}, {QStringLiteral("--plain-http")}};
    std::unique_ptr<rig::ClipboardManager> manager;
    std::unique_ptr<rig::App> browser;
    RunningProgram program;
    e2e::UsersClipboard users;
};

} // namespace

// After a fix pasted through the clipboard the program serves the user's clipboard it put back; when it is told
// to end, it hands that to the session's clipboard manager, so the clipboard outlives it byte for byte.
TEST_F(RunningFixWithTheClipboard, TheClipboardPutBackOutlivesTheProgramThroughTheClipboardManager)
{
    ASSERT_NO_FATAL_FAILURE(open({misspelt}));

    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+alt+g")}));
    ASSERT_TRUE(program.waitForLog(QStringLiteral("fix trigger=hotkey outcome=pasted"), 1))
        << qPrintable(program.log());
    EXPECT_TRUE(rig::waitUntil([&] { return rig::focusedText(browser->pid()) == QStringLiteral("the address until tomorrow"); }));
    // The program holds it now: the application that put it there is gone.
    users.end();
    EXPECT_EQ(users.asOthersSeeIt(), users.held());

    ASSERT_TRUE(program.quit()) << qPrintable(program.log());
    EXPECT_TRUE(rig::waitUntil([&] { return manager->saves().size() == 1; }, 5000));
    EXPECT_EQ(manager->saves(), QList<int>{int(users.held().size())});
    EXPECT_EQ(users.asOthersSeeIt(), users.held());
}

// Told to end while a fix has its paste on the clipboard (the page has not taken it), the program first puts the
// user's clipboard back and hands that, not the fix, to the clipboard manager, so the user's clipboard outlives
// it byte for byte.
TEST_F(RunningFixWithTheClipboard, EndedWhileAFixWaitsOnTheClipboardItHandsTheUsersClipboardToTheManager)
{
    rig::ChromiumPage page{misspelt};
    page.refusesPaste = true;
    ASSERT_NO_FATAL_FAILURE(open(page));

    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+alt+g")}));
    // The fix is on the clipboard, waiting for the page (its list of targets is no take of it).
    e2e::ClipboardReader other;
    ASSERT_TRUE(rig::waitUntil(
        [&] { return other.targets().value_or(QStringList()).contains(ClipboardTargetNames::transientMarker); }, 15000))
        << qPrintable(program.log());
    users.end();

    ASSERT_TRUE(program.quit()) << qPrintable(program.log());
    EXPECT_TRUE(rig::waitUntil([&] { return !manager->saves().isEmpty(); }, 5000));
    EXPECT_EQ(manager->saves(), QList<int>{int(users.held().size())});
    EXPECT_EQ(users.asOthersSeeIt(), users.held());
    EXPECT_EQ(rig::focusedText(browser->pid()), misspelt);
}
