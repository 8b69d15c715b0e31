// Whole fixes on real applications, as the live road runs them without the application shell: the Linux adapters
// and the live selection reader, the fix pipeline and the HTTP fix client against the local fixing service. What
// the boxes hold afterwards is read by an independent accessibility client, and the service's own request log
// tells what reached it.
#include "OneFixRun.h"

#include "fix/Settings.h"

#include "capture/ClipboardTargetNames.h"
#include "e2e/LinuxDesktop.h"
#include "e2e/ClipboardReader.h"
#include "e2e/UsersClipboard.h"
#include "support/LocalFixService.h"
#include "support/QtPrinters.h"
#include "support/RigApps.h"
#include "support/RigClipboard.h"

#include <QFile>
#include <QTemporaryDir>

#include <QCoroTask>

#include <functional>

#include <gtest/gtest.h>

using namespace mendra;
using e2e::Toolkit;
using Kind = PipelineOutcome::Kind;

namespace {

// Chromium's window class when started as its own program, as the tests start it.
const QString chromiumClass = QStringLiteral("Chromium-browser");

struct Fixed {
    OneFixRun::Report report;
    QString boxAfter;
};

class FixRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig::accessibilityUp())
            GTEST_FAIL() << "run through scripts/xsession-rig (ctest does)";
        if (!MendraBuild::isE2E)
            GTEST_SKIP() << "only an end-to-end build takes the local service's http address";
        ASSERT_TRUE(service.ok()) << qPrintable(service.error());
    }

    // Starts the app with `text`, brings it to the front with its box focused, then presses `keys` there and
    // waits until the box shows the result as others see it: `selected` selected, or with nothing to select, the
    // caret at the end of the text (where the keys that select nothing put it).
    std::unique_ptr<rig::App> open(Toolkit toolkit, const QString& focus, const QString& text,
                                   const QStringList& keys, const QString& selected = {})
    {
        auto app = apps.start(toolkit, focus, text);
        if (!app || !apps.frontAndFocused(*app))
            return nullptr;
        if (keys.isEmpty())
            return app;
        if (!rig::pressKeys(keys))
            return nullptr;
        const bool settled = rig::waitUntil([&] {
            const QJsonObject box = e2e::RigTextApps::focusedAsOthersSeeIt(app->pid());
            const QString shown = box[QStringLiteral("text")].toString();
            QString selection;
            for (const QJsonValue& range : box[QStringLiteral("selection")].toArray()) {
                const qsizetype start = range[0].toInteger();
                selection += shown.mid(start, range[1].toInteger() - start);
            }
            return selection == selected
                && (!selected.isEmpty() || box[QStringLiteral("caret")].toInteger() == shown.size());
        });
        if (!settled) {
            ADD_FAILURE() << "the keys did not select " << qPrintable(selected);
            return nullptr;
        }
        return app;
    }

    // The chat page in `browser` (Chromium or Firefox), in front with its text all selected.
    std::unique_ptr<rig::App> openPage(Toolkit browser, const rig::ChromiumPage& page)
    {
        auto app = browser == Toolkit::firefox ? rig::App::startFirefox(page) : rig::App::startChromium(page);
        if (!app || !apps.frontAndFocused(*app) || !rig::pressKeys({QStringLiteral("ctrl+a")}))
            return nullptr;
        return app;
    }

    // One fix through the road, then the focused box of `app` as others see it.
    Fixed fix(const rig::App& app)
    {
        const auto base = OneFixRun::validBase(service.baseURL().toString());
        if (!base) {
            ADD_FAILURE() << "the service's address is not accepted";
            return {};
        }
        auto run = std::make_unique<OneFixRun>(desktop, *base);
        Fixed fixed{QCoro::waitFor(run->run()), {}};
        // The pipeline's pending notices end when it goes; their waits end through the event loop.
        run.reset();
        rig::waitUntil([] { return false; }, 50);
        fixed.boxAfter = e2e::RigTextApps::focusedAsOthersSeeIt(app.pid())[QStringLiteral("text")].toString();
        return fixed;
    }

    qsizetype fixRequests() const { return qsizetype(service.requests(QStringLiteral("/v1/fix")).size()); }

    // One fix of `app` with the user's clipboard taken by another application: its outcome, what the box holds
    // after it, and the user's clipboard theirs again, byte for byte.
    void expectFix(const rig::App& app, const PipelineOutcome& outcome, const QString& after)
    {
        ASSERT_TRUE(users.own());
        desktop.log.lines.clear();
        const Fixed fixed = fix(app);
        QStringList logged;
        for (const auto& line : desktop.log.lines)
            logged.append(line.message);
        EXPECT_EQ(fixed.report.outcome, outcome) << qPrintable(fixed.report.outcome.toString()) << "\n"
                                                 << qPrintable(logged.join(QLatin1Char('\n')));
        EXPECT_EQ(fixed.boxAfter, after);
        EXPECT_EQ(users.asOthersSeeIt(), users.held());
        users.end();
    }

    mendra::testing::LocalFixService service{{}, {QStringLiteral("--plain-http")}};
    // Chromium stands in for Electron applications too: browsers built on it take the clipboard route.
    e2e::LinuxDesktop desktop;
    e2e::RigTextApps apps{desktop};
    e2e::UsersClipboard users;
};

QString misspelt() { return QStringLiteral("teh adress untill tomorow"); }
QString corrected() { return QStringLiteral("the address until tomorrow"); }

} // namespace

// A selection, or a caret that stands for the whole box, read and written back over the accessibility bus; the
// user's clipboard is never touched. GNOME Text Editor is a GTK 4 program: its box is found although nothing
// of its window reads as showing on the bus. The Qt editor's window marks many nodes focused, the last to report
// the focus among them and one with text further down than the box, and its box lists no EditableText: the box is
// found all the same, and takes the fix.
TEST_F(FixRoad, AccessibilityFixesLandInPlace)
{
    struct Case {
        const char* name;
        Toolkit toolkit;
        const char* focus;
        QString text;
        QStringList keys;
        QString selected; // by the keys
        QString after;
    };
    const QString secondLine = QStringLiteral("\nkeep teh second line");
    const QStringList firstLine{QStringLiteral("ctrl+Home"), QStringLiteral("shift+End")};
    const QStringList end{QStringLiteral("ctrl+End")};
    const Case cases[] = {
        // Only the first line is selected: the second keeps its misspelling.
        {"mousepad, first line selected", Toolkit::mousepad, "", misspelt() + secondLine, firstLine, misspelt(),
         corrected() + secondLine},
        {"mousepad, caret only", Toolkit::mousepad, "", misspelt() + secondLine, end, {},
         corrected() + QStringLiteral("\nkeep the second line")},
        // The first two words of the Qt line edit.
        {"Qt line edit, part selected", Toolkit::qt, "title", misspelt(),
         {QStringLiteral("Home"), QStringLiteral("shift+ctrl+Right"), QStringLiteral("shift+ctrl+Right")},
         QStringLiteral("teh adress "), QStringLiteral("the address untill tomorow")},
        {"GNOME Text Editor, first line selected", Toolkit::textEditor, "", misspelt() + secondLine, firstLine,
         misspelt(), corrected() + secondLine},
        {"GNOME Text Editor, caret only", Toolkit::textEditor, "", misspelt() + secondLine, end, {},
         corrected() + QStringLiteral("\nkeep the second line")},
        {"Qt editor, first line selected", Toolkit::qtEditor, "", misspelt() + secondLine, firstLine, misspelt(),
         corrected() + secondLine},
        {"Qt editor, caret only", Toolkit::qtEditor, "", misspelt() + secondLine, end, {},
         corrected() + QStringLiteral("\nkeep the second line")},
    };
    ASSERT_TRUE(users.own());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = open(c.toolkit, QString::fromLatin1(c.focus), c.text, c.keys, c.selected);
        ASSERT_TRUE(app);
        const Fixed fixed = fix(*app);
        EXPECT_EQ(fixed.report.outcome.kind(), Kind::replaced) << qPrintable(fixed.report.outcome.toString());
        EXPECT_TRUE(fixed.report.landed()) << qPrintable(fixed.report.outcome.toString());
        EXPECT_EQ(fixed.boxAfter, c.after);
        EXPECT_EQ(users.asOthersSeeIt(), users.held());
    }
    EXPECT_EQ(fixRequests(), std::size(cases));
}

// A Chromium textarea goes by the clipboard: the selection is copied, the fix pasted over it and seen in the box,
// and the user's clipboard is theirs again byte for byte, every type of it.
TEST_F(FixRoad, PasteRouteFixesChromiumAndGivesTheClipboardBack)
{
    auto app = rig::App::startChromium({misspelt() + QStringLiteral(" and teh rest")});
    ASSERT_TRUE(app);
    ASSERT_TRUE(apps.frontAndFocused(*app));
    const auto front = desktop.front.current();
    ASSERT_TRUE(front && front->bundleID == chromiumClass) << "Chromium's window class changed";
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+a")}));
    ASSERT_TRUE(users.own());

    const Fixed fixed = fix(*app);
    EXPECT_EQ(fixed.report.outcome, PipelineOutcome::pasted(5, true)) << qPrintable(fixed.report.outcome.toString());
    EXPECT_EQ(fixed.boxAfter, corrected() + QStringLiteral(" and the rest"));
    EXPECT_EQ(users.asOthersSeeIt(), users.held());
    EXPECT_EQ(fixRequests(), 1);
}

// With only a caret in a browser's box the whole box goes by the clipboard: Select All, a copy checked against
// the box, the caret put back, and the fix pasted over everything. A box of rich text is refused untouched,
// whether its formatting is in its runs (a bold word) or in objects of its own (two paragraphs).
TEST_F(FixRoad, ChromiumBoxesWithOnlyACaretAreFixedWhole)
{
    const struct {
        const char* focus;
        QString text;
        PipelineOutcome outcome;
        QString after;
    } cases[] = {
        {"notes", misspelt(), PipelineOutcome::pasted(4, true), corrected()},              // a textarea
        {"draft", misspelt(), PipelineOutcome::pasted(4, true), corrected()},              // a plain contenteditable
        {"rich", {}, PipelineOutcome::formattedField(), QStringLiteral("Some bold words")}, // a bold word
        {"letter", {}, PipelineOutcome::formattedField(), QStringLiteral("\uFFFC\uFFFC")}, // two paragraphs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        auto app = rig::App::startChromium({c.text, QString::fromLatin1(c.focus)});
        ASSERT_TRUE(app);
        ASSERT_TRUE(apps.frontAndFocused(*app));
        expectFix(*app, c.outcome, c.after);
    }
    EXPECT_EQ(fixRequests(), 2);
}

// Firefox's boxes answer a write over the bus and keep their text, so Gecko programs go by the clipboard as the
// browsers built on Chromium do: a selection is copied and the fix pasted over it; a caret stands for the whole box
// (Select All, a copy checked against the box, the caret put back, the fix pasted over everything); a box of rich
// text is refused untouched. Every time the user's clipboard is theirs again, byte for byte.
TEST_F(FixRoad, FirefoxBoxesAreFixedThroughTheClipboard)
{
    const struct {
        const char* name;
        const char* focus;
        QStringList keys;
        QString text;
        PipelineOutcome outcome;
        QString after;
    } cases[] = {
        {"textarea, all selected", "notes", {QStringLiteral("ctrl+a")}, misspelt(), PipelineOutcome::pasted(4, true),
         corrected()},
        {"textarea, caret only", "notes", {}, misspelt(), PipelineOutcome::pasted(4, true), corrected()},
        {"contenteditable, all selected", "draft", {QStringLiteral("ctrl+a")}, misspelt(),
         PipelineOutcome::pasted(4, true), corrected()},
        {"contenteditable, caret only", "draft", {}, misspelt(), PipelineOutcome::pasted(4, true), corrected()},
        {"contenteditable with a bold word, caret only", "rich", {}, {}, PipelineOutcome::formattedField(),
         QStringLiteral("Some bold words")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = open(Toolkit::firefox, QString::fromLatin1(c.focus), c.text, c.keys,
                        c.keys.isEmpty() ? QString() : c.text);
        ASSERT_TRUE(app);
        expectFix(*app, c.outcome, c.after);
    }
    EXPECT_EQ(fixRequests(), 4);
}

// A sentence with a bold word, a link and a picture keeps them all, in Chromium and in Firefox, read from the page
// itself: with a caret the whole box is refused untouched; with the formatting selected the fix is copied with the
// message and nothing is pasted; with plain words selected those words are fixed and the rest keeps its formatting.
TEST_F(FixRoad, FormattingAndLinksSurviveAFixInChromiumAndFirefox)
{
    const QString markup =
        QStringLiteral("I beleive [b:teh] plan is on [a https://example.com/plan:teh page] [img plan] now");
    const QString shown = QStringLiteral("I beleive teh plan is on \uFFFC \uFFFC now"); // as the bus shows it
    const QStringList plainWords{QStringLiteral("Home"), QStringLiteral("shift+Right")};
    const struct {
        const char* name;
        Toolkit toolkit;
        QStringList keys;
        QString selected;
        Kind outcome;
        QString pill;
        QString markupAfter;
    } cases[] = {
        {"Chromium, caret only", Toolkit::chromium, {}, {}, Kind::formattedField,
         QStringLiteral("This box has formatting. Select the text instead"), markup},
        {"Chromium, the sentence selected", Toolkit::chromium, {QStringLiteral("ctrl+a")}, shown, Kind::copiedBecause,
         QStringLiteral("Couldn't keep the formatting. Fix copied, paste with Ctrl+V"), markup},
        {"Chromium, plain words selected", Toolkit::chromium, plainWords, QStringLiteral("I beleive"), Kind::pasted, {},
         QStringLiteral("I believe") + markup.mid(9)},
        {"Firefox, caret only", Toolkit::firefox, {}, {}, Kind::formattedField,
         QStringLiteral("This box has formatting. Select the text instead"), markup},
        {"Firefox, the sentence selected", Toolkit::firefox, {QStringLiteral("ctrl+a")}, shown, Kind::copiedBecause,
         QStringLiteral("Couldn't keep the formatting. Fix copied, paste with Ctrl+V"), markup},
        {"Firefox, plain words selected", Toolkit::firefox, plainWords, QStringLiteral("I beleive"), Kind::pasted, {},
         QStringLiteral("I believe") + markup.mid(9)},
    };
    const auto markupOf = [](rig::App& app) {
        const QString title = app.title().value_or(QString());
        const qsizetype bar = title.indexOf(QLatin1String(" | "));
        // Firefox adds its own name after the page's.
        const qsizetype end = title.lastIndexOf(QString::fromUtf8(" \u2014 "));
        // Firefox's editor keeps a space that comes to stand before an element as a no-break space.
        return bar < 0 ? QString()
                       : title.mid(bar + 3, end > bar ? end - bar - 3 : -1).replace(QChar(0xA0), QLatin1Char(' '));
    };
    qsizetype requests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList keys = c.keys;
        if (keys == plainWords)
            keys = QStringList{QStringLiteral("Home")} + QStringList(9, QStringLiteral("shift+Right"));
        auto app = open(c.toolkit, QStringLiteral("formatted"), {}, keys, c.selected);
        ASSERT_TRUE(app);
        ASSERT_EQ(markupOf(*app), markup);
        ASSERT_TRUE(users.own());

        const Fixed fixed = fix(*app);
        EXPECT_EQ(fixed.report.outcome.kind(), c.outcome) << qPrintable(fixed.report.outcome.toString());
        if (!c.pill.isEmpty())
            EXPECT_EQ(fixed.report.pill ? fixed.report.pill->title() : QString(), c.pill);
        EXPECT_TRUE(rig::waitUntil([&] { return markupOf(*app) == c.markupAfter; }, 5000))
            << qPrintable(markupOf(*app));
        if (c.outcome == Kind::copiedBecause) {
            // The fix waits on the clipboard for the user to paste it where they want.
            EXPECT_TRUE(rig::xclipRead(QStringLiteral("UTF8_STRING"))
                            .value_or(QByteArray())
                            .startsWith("I believe the plan is on the page"));
        } else {
            EXPECT_EQ(users.asOthersSeeIt(), users.held());
        }
        users.end();
        requests += c.outcome == Kind::formattedField ? 0 : 1;
    }
    EXPECT_EQ(fixRequests(), requests);
}

// A page busy in its own Ctrl+V handler when the paste comes (a heavy web application, a loaded machine) asks for
// the clipboard seconds later: it gets the fix, never the user's clipboard, and the user's clipboard is theirs
// again right after. In both browser engines.
TEST_F(FixRoad, APageBusyWhenThePasteComesGetsTheFixNeverTheUsersClipboard)
{
    for (const Toolkit toolkit : {Toolkit::chromium, Toolkit::firefox}) {
        SCOPED_TRACE(nameOf(toolkit));
        rig::ChromiumPage page{misspelt()};
        page.busyPasteMs = 3000;
        const auto app = openPage(toolkit, page);
        ASSERT_TRUE(app);
        expectFix(*app, PipelineOutcome::pasted(4, true), corrected());
    }
}

// A page that never takes the paste keeps the fix waiting on the clipboard, where the page would find it, for as
// long as the page keeps the focus; the pill says so. Once the focus leaves it, the user's clipboard is back.
TEST_F(FixRoad, AFixNobodyTakesWaitsOnTheClipboardUntilTheFocusLeaves)
{
    rig::ChromiumPage page{misspelt()};
    page.refusesPaste = true;
    const auto app = openPage(Toolkit::chromium, page);
    ASSERT_TRUE(app);
    ASSERT_TRUE(users.own());

    const Fixed fixed = fix(*app);
    EXPECT_EQ(fixed.report.outcome, PipelineOutcome::replaceFailed(QStringLiteral("paste not taken")))
        << qPrintable(fixed.report.outcome.toString());
    EXPECT_EQ(fixed.report.pill ? fixed.report.pill->title() : QString(),
              QStringLiteral("The app hasn't pasted yet. The fix is on your clipboard"));
    EXPECT_EQ(fixed.boxAfter, misspelt());
    // Its list of targets is no take of it.
    EXPECT_TRUE(e2e::ClipboardReader().targets().value_or(QStringList()).contains(ClipboardTargetNames::transientMarker));

    auto other = apps.start(Toolkit::qt, QStringLiteral("title"), QStringLiteral("elsewhere"));
    ASSERT_TRUE(other && other->activate());
    EXPECT_TRUE(rig::waitUntil([&] { return users.asOthersSeeIt() == users.held(); }, 10000));
    users.end();
}

// A clipboard that cannot be saved (its owner never gives one of its types) is never written over: no fix is
// pasted or copied over it, and the pill says why.
TEST_F(FixRoad, AClipboardThatCannotBeSavedIsNeverWrittenOver)
{
    const auto app = openPage(Toolkit::chromium, {misspelt()});
    ASSERT_TRUE(app);
    QTemporaryDir files;
    const auto owner = rig::ClipboardOwner::start(
        {{QStringLiteral("text/plain"), rig::writeFile(files, QStringLiteral("user.txt"), "the user's own text")}},
        {QStringLiteral("image/x-never-delivered")});
    ASSERT_TRUE(owner);
    const auto ownerWindow = e2e::ClipboardReader().owner();
    ASSERT_TRUE(ownerWindow);

    const Fixed fixed = fix(*app);
    EXPECT_EQ(fixed.report.outcome, PipelineOutcome::replaceFailed(QStringLiteral("clipboard not savable")))
        << qPrintable(fixed.report.outcome.toString());
    EXPECT_EQ(fixed.report.pill ? fixed.report.pill->title() : QString(),
              QStringLiteral("Your clipboard couldn't be saved. Fix not copied"));
    EXPECT_EQ(fixed.boxAfter, misspelt());
    EXPECT_EQ(e2e::ClipboardReader().owner(), ownerWindow) << "the clipboard was written over";
}

// A box that answers a write and keeps its text is remembered for its program: the first whole-box fix there writes
// nothing and says so, the next one goes by the clipboard and lands, with the user's clipboard theirs again.
TEST_F(FixRoad, AProgramWhoseBoxKeptAWriteOutIsFixedThroughTheClipboardNext)
{
    auto app = rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_editor_fixture"),
                               {QStringLiteral("--text"), misspelt(), QStringLiteral("--ignore-writes")});
    ASSERT_TRUE(app);
    ASSERT_TRUE(apps.frontAndFocused(*app));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+End")}));
    ASSERT_TRUE(users.own());

    const Fixed first = fix(*app);
    EXPECT_EQ(first.report.outcome, PipelineOutcome::replaceFailed(QStringLiteral("not written")))
        << qPrintable(first.report.outcome.toString());
    EXPECT_EQ(first.boxAfter, misspelt());

    const Fixed second = fix(*app);
    EXPECT_EQ(second.report.outcome, PipelineOutcome::pasted(4, true)) << qPrintable(second.report.outcome.toString());
    EXPECT_EQ(second.boxAfter, corrected());
    EXPECT_EQ(users.asOthersSeeIt(), users.held());
    EXPECT_EQ(fixRequests(), 2);
}

// Fixes the road must refuse: nothing is written, and no text reaches the service.
TEST_F(FixRoad, RefusalsSendNothing)
{
    const QString secret = QStringLiteral("teh adress");
    struct Case {
        const char* name;
        std::function<std::unique_ptr<rig::App>()> start;
        Kind outcome;
        QString pill;
    };
    const Case cases[] = {
        // A password box: the secure-input check ends the fix before anything is read.
        {"Qt password box",
         [&]() -> std::unique_ptr<rig::App> {
             auto app = open(Toolkit::qt, QStringLiteral("password"), {}, {});
             if (!app || !rig::xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), secret})
                 || !rig::pressKeys({QStringLiteral("ctrl+a")}))
                 return nullptr;
             return app;
         },
         Kind::secureInput, QStringLiteral("Can't read secure fields")},
        // An editor whose Copy with nothing selected copies the whole line, with no range to read (the focus on
        // a button): what a copy gives could not be told from the selection.
        {"line-copy editor without a range",
         [&]() -> std::unique_ptr<rig::App> {
             auto app = rig::App::start(QStringLiteral("/usr/bin/python3"),
                                        {rig::fixture(QStringLiteral("gtk_text_fixture.py")), QStringLiteral("--text"),
                                         secret, QStringLiteral("--focus"), QStringLiteral("button"),
                                         QStringLiteral("--wm-class"), QStringLiteral("jetbrains-idea")});
             if (!app || !app->activate() || !rig::waitUntil([&] {
                     const auto front = desktop.front.current();
                     return front && front->pid == app->pid()
                         && front->bundleID == QStringLiteral("jetbrains-idea");
                 }))
                 return nullptr;
             return app;
         },
         Kind::selectionUnverifiable, QStringLiteral("Couldn't check the selection. Nothing changed")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = c.start();
        ASSERT_TRUE(app);
        const Fixed fixed = fix(*app);
        EXPECT_EQ(fixed.report.outcome.kind(), c.outcome) << qPrintable(fixed.report.outcome.toString());
        EXPECT_EQ(fixed.report.pill ? fixed.report.pill->title() : QString(), c.pill);
    }
    EXPECT_EQ(fixRequests(), 0);
    // The warm-up is the only request the pipeline makes before it has read anything, and it carries no text.
    for (const auto& request : service.requests()) {
        EXPECT_EQ(request.path(), QStringLiteral("/health"));
        EXPECT_FALSE(request.body().contains(secret.toUtf8()));
    }
}
