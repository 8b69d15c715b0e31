// The accessibility adapters against real programs in the rig's X session: a GTK 3 editor (mousepad), a Qt 6
// window and a GTK 3 window of our own, each read and written over the accessibility bus and checked by an
// independent accessibility client.
#include "accessibility/SystemPermissionAPI.h"
#include "capture/CaretCapture.h"
#include "capture/CaretPolicy.h"
#include "capture/SelectionValueWrite.h"

#include "e2e/LinuxDesktop.h"
#include "support/QtPrinters.h"
#include "support/RigApps.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace mendra;

namespace {

const QString emojiText = QStringLiteral("Ths is a tst \U0001F600 of teh box.");

using e2e::Toolkit;
using e2e::nameOf;

class SystemAdapters : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig::accessibilityUp())
            GTEST_FAIL() << "run through scripts/xsession-rig (ctest does)";
    }

    std::unique_ptr<rig::App> start(Toolkit toolkit, const QString& focus = QStringLiteral("title"),
                                    const QString& text = emojiText)
    {
        return apps.start(toolkit, focus, text);
    }
    std::shared_ptr<AtspiCaretField> frontAndFocused(rig::App& app) { return apps.frontAndFocused(app); }
    e2e::RigTextApps::Opened open(Toolkit toolkit, const char* focus = "title")
    {
        return apps.open(toolkit, QString::fromLatin1(focus), emojiText);
    }
    static QJsonObject focusedAsOthersSeeIt(qint64 pid) { return e2e::RigTextApps::focusedAsOthersSeeIt(pid); }

    e2e::LinuxDesktop desktop;
    e2e::RigTextApps apps{desktop};
};

} // namespace

TEST_F(SystemAdapters, FocusedBoxAndItsRoleInEachToolkit)
{
    struct Case {
        Toolkit toolkit;
        const char* focus;
        const char* role;
        std::optional<QString> subrole;
        bool secure;
    };
    const Case cases[] = {
        {Toolkit::gtk, "title", "AXTextField", std::nullopt, false},
        {Toolkit::gtk, "notes", "AXTextArea", std::nullopt, false},
        {Toolkit::gtk, "password", "AXTextField", QStringLiteral("AXSecureTextField"), true},
        {Toolkit::qt, "title", "AXTextField", std::nullopt, false},
        {Toolkit::qt, "notes", "AXTextArea", std::nullopt, false},
        {Toolkit::qt, "password", "AXTextField", QStringLiteral("AXSecureTextField"), true},
        {Toolkit::mousepad, "", "AXTextArea", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.toolkit)) + " " + c.focus);
        auto [app, field] = open(c.toolkit, c.focus);
        ASSERT_TRUE(app && field);

        const auto front = desktop.environment.frontmostApp();
        ASSERT_TRUE(front);
        EXPECT_EQ(front->pid, app->pid());
        EXPECT_TRUE(front->bundleID && !front->bundleID->isEmpty());
        EXPECT_EQ(desktop.environment.focusedElementKey(), field->elementKey());

        EXPECT_EQ(field->role(), AttributeRead::value(QString::fromLatin1(c.role)));
        EXPECT_EQ(field->subrole(), c.subrole ? AttributeRead::value(*c.subrole) : AttributeRead::absent());
        EXPECT_EQ(desktop.environment.isSecureInputEnabled(), c.secure);
        EXPECT_EQ(field->secureInputEnabled(), c.secure);
        // The independent client agrees on which box has the focus.
        if (!c.secure) {
            EXPECT_EQ(focusedAsOthersSeeIt(app->pid())[QStringLiteral("text")].toString(), *field->currentValue());
        }
    }
}

// In a window where many nodes are focused (the document's tab, the box's viewport, a status-bar button that
// reports the focus after the box, a read-only outline with text further down the tree), the box is the one node
// that is focused, editable and has text: found from the focus events here, and by a search of the window by a
// desktop that saw none of them (below).
TEST_F(SystemAdapters, TheBoxAmongManyFocusedNodes)
{
    auto [app, field] = open(Toolkit::qtEditor, "");
    ASSERT_TRUE(app && field);
    EXPECT_EQ(field->currentValue(), emojiText);
    EXPECT_EQ(field->role(), AttributeRead::value(QStringLiteral("AXTextArea")));
    EXPECT_EQ(field->valueSettable(), true);
    EXPECT_EQ(desktop.environment.focusedElementKey(), field->elementKey());
    EXPECT_EQ(focusedAsOthersSeeIt(app->pid())[QStringLiteral("name")].toString(), QStringLiteral("Editor"));
}

TEST(SystemAdaptersStartedLate, TheBoxAmongManyFocusedNodesWithoutItsFocusEvents)
{
    ASSERT_TRUE(rig::accessibilityUp()) << "run through scripts/xsession-rig (ctest does)";
    auto app = rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_editor_fixture"),
                               {QStringLiteral("--text"), emojiText});
    ASSERT_TRUE(app && app->activate());
    // The status-bar button reports the focus a moment after the box, then shows "1:1": both reports are over
    // before the desktop listens.
    ASSERT_TRUE(rig::waitUntil([&] { return rig::focusedText(app->pid()) == emojiText; }));
    ASSERT_TRUE(rig::waitUntil([&] {
        return rig::findControl(app->pid(), QStringLiteral("push button"), QStringLiteral("1:1")).has_value();
    }));

    e2e::LinuxDesktop desktop;
    const auto field = desktop.focusedField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->pid(), app->pid());
    EXPECT_EQ(field->currentValue(), emojiText);
}

TEST_F(SystemAdapters, BoxLabelledPinCodeIsSensitive)
{
    auto [app, pin] = open(Toolkit::gtk, "pin");
    ASSERT_TRUE(app && pin);
    // The label is another widget: it reaches the box through the labelled-by relation.
    ASSERT_TRUE(pin->labels());
    EXPECT_TRUE(pin->labels()->contains(QStringLiteral("PIN code")));
    EXPECT_EQ(CaretPolicy::sensitivity(*pin), true);
    EXPECT_EQ(CaretPolicy::check(*pin), CaretPolicy::Refusal::sensitive);

    ASSERT_TRUE(rig::pressKeys({QStringLiteral("shift+Tab")}));
    std::shared_ptr<AtspiCaretField> title;
    ASSERT_TRUE(rig::waitUntil([&] {
        title = desktop.focusedField();
        return title && title->elementKey() != pin->elementKey();
    }));
    EXPECT_EQ(title->labels(), QStringList{QStringLiteral("Title")});
    EXPECT_EQ(CaretPolicy::sensitivity(*title), false);
}

TEST_F(SystemAdapters, SameCharactersAroundAnEmojiGiveTheSameSpanInGtkAndQt)
{
    struct Case {
        Toolkit toolkit;
        QJsonArray ownSelection; // the toolkit's own offsets for the same characters
        QJsonArray ownEmoji;
    };
    const Case cases[] = {
        {Toolkit::gtk, QJsonArray{9, 16}, QJsonArray{13, 14}},
        {Toolkit::qt, QJsonArray{9, 17}, QJsonArray{13, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.toolkit));
        auto [app, field] = open(c.toolkit);
        ASSERT_TRUE(app && field);

        // "tst 😀 o" selected with the keyboard, as a user would.
        ASSERT_TRUE(rig::pressKeys({QStringLiteral("Home")}));
        ASSERT_TRUE(rig::pressKeys({QStringLiteral("Right")}, 9));
        ASSERT_TRUE(rig::pressKeys({QStringLiteral("shift+Right")}, 7));
        ASSERT_TRUE(rig::waitUntil([&] { return field->selectedRange() == TextSpan{9, 8}; }, 5000))
            << "selection " << (field->selectedRange() ? field->selectedRange()->location : -1);
        EXPECT_EQ(field->selectedText(), QStringLiteral("tst \U0001F600 o"));
        EXPECT_EQ(focusedAsOthersSeeIt(app->pid())[QStringLiteral("selection")].toArray(), QJsonArray{c.ownSelection});

        // And back: a UTF-16 span selects the same characters in the toolkit's own units.
        EXPECT_EQ(field->string({13, 2}), QStringLiteral("\U0001F600"));
        ASSERT_TRUE(field->setSelectedRange({13, 2}));
        EXPECT_EQ(focusedAsOthersSeeIt(app->pid())[QStringLiteral("selection")].toArray(), QJsonArray{c.ownEmoji});
        EXPECT_EQ(field->selectedRange(), (TextSpan{13, 2}));

        // A span that would cut the emoji in two is refused and changes nothing.
        EXPECT_FALSE(field->setSelectedRange({14, 3}));
        EXPECT_FALSE(field->string({10, 4}));
        EXPECT_EQ(field->selectedRange(), (TextSpan{13, 2}));
        EXPECT_EQ(field->characterCount(), 27);

        // Replacing the selection inserts with the toolkit's own length unit: nothing lost, nothing padded.
        ASSERT_TRUE(field->setSelectedText(QStringLiteral("\U0001F63A!")));
        const QString replaced = QStringLiteral("Ths is a tst \U0001F63A! of teh box.");
        EXPECT_EQ(focusedAsOthersSeeIt(app->pid())[QStringLiteral("text")].toString(), replaced);
    }
}

TEST_F(SystemAdapters, WholeBoxWriteIsReadBackByAnotherClient)
{
    const QString fixed = QStringLiteral("This is a test \U0001F600 of the box.");
    struct Case {
        Toolkit toolkit;
        const char* focus;
    };
    // The Qt editor's box lists no EditableText, yet takes a whole new text through its toolkit's bridge.
    const Case cases[] = {{Toolkit::mousepad, ""}, {Toolkit::qt, "title"}, {Toolkit::qt, "notes"},
                          {Toolkit::qtEditor, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.toolkit)) + " " + c.focus);
        auto [app, field] = open(c.toolkit, c.focus);
        ASSERT_TRUE(app && field);
        ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+End")}));
        ASSERT_TRUE(rig::waitUntil([&] { return field->selectedRange() && field->selectedRange()->length == 0; }));

        // The whole-box route as a fix takes it: capture, gate, write, read back.
        const CaretCapture::Result captured = CaretCapture::capture(field);
        ASSERT_EQ(captured.kind(), CaretCapture::Result::Kind::captured);
        const SelectionSnapshot& snapshot = *captured.snapshot();
        EXPECT_EQ(snapshot.text, emojiText);
        EXPECT_EQ(snapshot.sendGate(), SendGate::pass);
        EXPECT_EQ(snapshot.caretWrite(fixed), CaretWriteResult::confirmed({0, fixed.size()}));

        EXPECT_EQ(focusedAsOthersSeeIt(app->pid())[QStringLiteral("text")].toString(), fixed);
        EXPECT_EQ(field->currentValue(), fixed);
    }
}

TEST_F(SystemAdapters, AnInsertionIsToldByItsApplicationOnlyWhileSomebodyWaits)
{
    auto [app, field] = open(Toolkit::mousepad, "");
    ASSERT_TRUE(app && field);
    AtspiTextInsertions& insertions = desktop.connection.insertions();
    const QString busName = field->element().id().busName;
    ASSERT_FALSE(busName.isEmpty());

    CancelToken typed = insertions.next(busName);
    ASSERT_TRUE(insertions.listening());
    CancelToken elsewhere = insertions.next(QStringLiteral(":1.99999"));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("x")}));
    EXPECT_TRUE(rig::waitUntil([&] { return typed.isCancelled(); }));
    EXPECT_FALSE(elsewhere.isCancelled()) << "another application's wait";
    EXPECT_TRUE(field->currentValue() && field->currentValue()->contains(QLatin1Char('x')))
        << "a read after the event sees the insertion";

    // Nobody asks again: the applications stop telling.
    EXPECT_TRUE(rig::waitUntil([&] { return !insertions.listening(); }, AtspiTextInsertions::lingerMs + 10'000));
}

TEST_F(SystemAdapters, ReadsAfterOurOwnWriteAndCaretMoveSeeWhatTheyChanged)
{
    const QString fixed = QStringLiteral("This is a test \U0001F600 of the box.");
    struct Case {
        Toolkit toolkit;
        const char* focus;
    };
    // Code points (GTK) and UTF-16 (Qt), an emoji ahead of the caret and the selection.
    const Case cases[] = {{Toolkit::mousepad, ""}, {Toolkit::gtk, "notes"}, {Toolkit::qt, "notes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.toolkit)) + " " + c.focus);
        auto [app, field] = open(c.toolkit, c.focus);
        ASSERT_TRUE(app && field);
        // One turn of the event loop from here on, as a fix's write and its checks take one.
        ASSERT_EQ(field->currentValue(), emojiText);
        const AttributeRead role = field->role();
        ASSERT_EQ(field->setValue(fixed), ValueWrite::taken);
        EXPECT_EQ(field->currentValue(), fixed);
        EXPECT_EQ(field->characterCount(), fixed.size());
        EXPECT_EQ(field->role(), role);
        EXPECT_EQ(field->valueSettable(), true);
        EXPECT_EQ(field->focus(), FocusCheck::same);

        const qsizetype of = fixed.indexOf(QStringLiteral("of"));
        ASSERT_TRUE(field->setSelectedRange({of, 0}));
        EXPECT_EQ(field->selectedRange(), (TextSpan{of, 0}));
        ASSERT_TRUE(field->setSelectedRange({of, 2}));
        EXPECT_EQ(field->selectedRange(), (TextSpan{of, 2}));
        EXPECT_EQ(field->selectedText(), QStringLiteral("of"));
        EXPECT_EQ(field->currentValue(), fixed);
        EXPECT_EQ(focusedAsOthersSeeIt(app->pid())[QStringLiteral("text")].toString(), fixed);
    }
}

TEST_F(SystemAdapters, OwnWriteLeavesTheBoxStatesOfItsTurnWhileTheNextTurnReadsThemAfresh)
{
    // The fixture's entry stops being editable as the write lands. Within the write's turn only the text and
    // the selection are asked again: no event has told of anything else.
    auto [app, field] = open(Toolkit::gtk, "title");
    ASSERT_TRUE(app && field);
    ASSERT_EQ(field->valueSettable(), true);
    const QString locked = emojiText + QStringLiteral(" [locked]");
    ASSERT_EQ(field->setValue(locked), ValueWrite::taken);
    EXPECT_EQ(field->currentValue(), locked);
    EXPECT_EQ(field->valueSettable(), true);

    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(field->valueSettable(), false);
    EXPECT_EQ(field->currentValue(), locked);
}

TEST_F(SystemAdapters, TextTypedAfterOurCaretMoveIsReadAtTheNextTurn)
{
    // Our caret move leaves the box's text of its turn standing; the user's typing that follows comes with
    // events, and everything is read again.
    auto [app, field] = open(Toolkit::gtk, "title");
    ASSERT_TRUE(app && field);
    ASSERT_EQ(field->currentValue(), emojiText);
    ASSERT_TRUE(field->setSelectedRange({0, 0}));
    ASSERT_EQ(field->selectedRange(), (TextSpan{0, 0}));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("X")}));
    const QString typed = QStringLiteral("X") + emojiText;
    ASSERT_TRUE(rig::waitUntil([&] { return focusedAsOthersSeeIt(app->pid())[QStringLiteral("text")] == typed; }));
    EXPECT_EQ(field->currentValue(), typed);
    EXPECT_EQ(field->characterCount(), typed.size());
    EXPECT_EQ(field->selectedRange(), (TextSpan{1, 0}));
    EXPECT_EQ(field->string({1, 3}), QStringLiteral("Ths"));
}

TEST_F(SystemAdapters, BoldWordMakesTheBoxFormattedWhilePlainRunsPass)
{
    struct Case {
        Toolkit toolkit;
        const char* focus;
        std::optional<CaretPolicy::Refusal> refusal;
    };
    const Case cases[] = {
        {Toolkit::gtk, "formatted", CaretPolicy::Refusal::formatted},
        {Toolkit::gtk, "notes", std::nullopt},
        // A Qt text edit repeats its default font on every run.
        {Toolkit::qt, "notes", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.toolkit)) + " " + c.focus);
        auto [app, field] = open(c.toolkit, c.focus);
        ASSERT_TRUE(app && field);
        const CaretCapture::Result captured = CaretCapture::capture(field);
        if (c.refusal) {
            EXPECT_EQ(captured.refusal(), c.refusal);
        } else {
            EXPECT_EQ(captured.kind(), CaretCapture::Result::Kind::captured);
        }
    }
}

// A GTK text view counts its hidden text but leaves it out of what it reads: the box's own count disagrees with
// its value, so the whole box is neither captured nor written back, which would lose the hidden words.
TEST_F(SystemAdapters, ABoxThatCountsTextItDoesNotReadIsNeitherCapturedNorWritten)
{
    auto [app, field] = open(Toolkit::gtk, "hidden");
    ASSERT_TRUE(app && field);
    const QString hidden = QStringLiteral(" (a note to self)");
    ASSERT_EQ(field->currentValue(), emojiText);
    EXPECT_EQ(field->characterCount(), emojiText.size() + hidden.size());

    EXPECT_EQ(CaretCapture::capture(field).kind(), CaretCapture::Result::Kind::unavailable);
    EXPECT_EQ(CaretCapture::gate(*field, emojiText, *field->characterCount(), emojiText), SendGate::cannotCheck);
    ASSERT_TRUE(field->setSelectedRange({0, 3}));
    EXPECT_EQ(SelectionValueWrite::write(*field, {0, 3}, QStringLiteral("Ths"), QStringLiteral("This")),
              SelectionValueWriteResult::notPossible());
    EXPECT_EQ(CaretCapture::write(*field, emojiText, QStringLiteral("Nothing")), CaretWriteResult::unreadable());
    const QJsonObject seen = focusedAsOthersSeeIt(app->pid());
    EXPECT_EQ(seen[QStringLiteral("text")].toString(), emojiText) << "nothing written";
    EXPECT_EQ(seen[QStringLiteral("count")].toInt(), emojiText.toUcs4().size() + hidden.size()) << "the hidden words stay";
}

TEST_F(SystemAdapters, CaretRectangleLiesInsideTheWindow)
{
    for (Toolkit toolkit : {Toolkit::gtk, Toolkit::qt, Toolkit::mousepad}) {
        SCOPED_TRACE(nameOf(toolkit));
        auto app = start(toolkit);
        ASSERT_TRUE(app);
        ASSERT_TRUE(frontAndFocused(*app));
        // A selection, then a caret at the end of the text, where no character follows.
        for (const QString& keys : {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+End")}) {
            SCOPED_TRACE(keys.toStdString());
            ASSERT_TRUE(rig::pressKeys({keys}));
            std::optional<QRect> caret;
            ASSERT_TRUE(rig::waitUntil([&] { return (caret = desktop.locator.selectionRect()).has_value(); }, 5000));
            const auto window = app->geometry();
            ASSERT_TRUE(window);
            EXPECT_GT(caret->height(), 0);
            EXPECT_GE(caret->width(), 0);
            EXPECT_GE(caret->left(), window->left());
            EXPECT_GE(caret->top(), window->top());
            EXPECT_LE(caret->x() + caret->width(), window->x() + window->width());
            EXPECT_LE(caret->y() + caret->height(), window->y() + window->height());
        }
    }
}

TEST_F(SystemAdapters, FocusCheckReportsAMoveAfterAnotherWindowIsActivated)
{
    auto gtk = start(Toolkit::gtk);
    auto qt = start(Toolkit::qt);
    ASSERT_TRUE(gtk && qt);
    auto field = frontAndFocused(*gtk);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->focus(), FocusCheck::same);

    auto other = frontAndFocused(*qt);
    ASSERT_TRUE(other);
    EXPECT_EQ(field->focus(), FocusCheck::moved);
    EXPECT_EQ(other->focus(), FocusCheck::same);
    EXPECT_NE(desktop.environment.focusedElementKey(), field->elementKey());

    ASSERT_TRUE(frontAndFocused(*gtk));
    EXPECT_EQ(field->focus(), FocusCheck::same);
    EXPECT_EQ(other->focus(), FocusCheck::moved);
}

TEST_F(SystemAdapters, HeldModifiersComeFromTheKeyboard)
{
    for (const char* key : {"shift", "ctrl", "alt", "super"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(rig::xdotool({QStringLiteral("keydown"), QString::fromLatin1(key)}));
        EXPECT_TRUE(desktop.environment.hotkeyModifiersHeld());
        ASSERT_TRUE(rig::xdotool({QStringLiteral("keyup"), QString::fromLatin1(key)}));
        EXPECT_FALSE(desktop.environment.hotkeyModifiersHeld());
    }
    // The key of a shortcut still down after its modifiers came up counts too; Caps Lock switched on does not.
    ASSERT_TRUE(rig::xdotool({QStringLiteral("keydown"), QStringLiteral("g")}));
    EXPECT_TRUE(desktop.environment.hotkeyModifiersHeld());
    ASSERT_TRUE(rig::xdotool({QStringLiteral("keyup"), QStringLiteral("g")}));
    EXPECT_FALSE(desktop.environment.hotkeyModifiersHeld());
    ASSERT_TRUE(rig::xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")}));
    EXPECT_FALSE(desktop.environment.hotkeyModifiersHeld());
    ASSERT_TRUE(rig::xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")}));
}

TEST_F(SystemAdapters, ApplicationThatStopsAnsweringCostsNoMoreThanItsTimeouts)
{
    auto [app, field] = open(Toolkit::qt);
    ASSERT_TRUE(app && field);
    app->freeze();
    // A turn of the event loop: what was read of the box before it stopped counts as old.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(field->currentValue());
    EXPECT_FALSE(field->selectedRange());
    EXPECT_EQ(field->focus(), FocusCheck::failed);
    // Every call gives up after the 300 ms messaging timeout (a few calls each); libatspi's own bound would be
    // 15 s for an application that started moments ago.
    EXPECT_LT(clock.elapsed(), 6 * 1000);
    app->thaw();
    EXPECT_TRUE(rig::waitUntil([&] { return field->currentValue() == emojiText; }, 5000));
}

TEST_F(SystemAdapters, TrustFollowsTheSessionsAccessibilitySwitch)
{
    EXPECT_EQ(desktop.trust.check(), AccessProblem::none);
    ASSERT_TRUE(desktop.bus.setEnabled(false));
    EXPECT_EQ(desktop.trust.check(), AccessProblem::accessibilityOff);
    // The "prompt" switches it on for the session.
    SystemPermissionAPI(desktop.bus).prompt();
    EXPECT_EQ(desktop.trust.check(), AccessProblem::none);
}
