// The clipboard routes against Chromium, the stand-in for Electron applications, on a page of our own: a copy
// pressed into its message box is read and the user's clipboard (text and an image) goes back byte for byte,
// a fix is pasted over the selection and read back over the accessibility bus, the whole box is read through
// the clipboard with the caret put back, and a chat application's rich text travels as Chromium's custom data
// in both directions. The texts hold an emoji before the words they touch: Chromium counts code points.
#include "LinuxDesktop.h"
#include "ClipboardReader.h"
#include "accessibility/AtspiPasteFocus.h"
#include "capture/ClipboardPasteTarget.h"
#include "capture/ElectronBox.h"
#include "capture/PasteCapture.h"
#include "capture/SlackDelta.h"
#include "fakes/AwaitResult.h"
#include "fakes/RecordingLogSink.h"
#include "support/Sleeper.h"

#include "support/CapturePrinters.h"
#include "support/PastePrinters.h"
#include "support/QtPrinters.h"
#include "support/RigApps.h"
#include "support/RigClipboard.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace mendra;

namespace {

const QString emoji = QStringLiteral("\U0001F600");

QByteArray smallPng()
{
    QImage image(24, 16, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 10, y * 15, 200, 128 + x));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ChromiumClipboardRoutes : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig::accessibilityUp())
            GTEST_FAIL() << "run through scripts/xsession-rig (ctest does)";
        ASSERT_TRUE(desktop.clipboard);
    }

    // Chromium on the page, in front, and its focused box once the bus shows it holding `value`.
    std::shared_ptr<AtspiPasteFocus> open(const rig::ChromiumPage& page, const QString& value)
    {
        app = rig::App::startChromium(page);
        if (!app || !app->activate())
            return nullptr;
        std::shared_ptr<PasteFocus> focus;
        rig::waitUntil([&] {
            focus = desktop.focus.focus(qint32(app->pid())).first;
            return focus && focus->value() == value;
        });
        return std::dynamic_pointer_cast<AtspiPasteFocus>(focus);
    }
    std::shared_ptr<AtspiPasteFocus> open(const rig::ChromiumPage& page) { return open(page, page.text); }

    // The user's clipboard: another application's text and image.
    void ownUsersClipboard()
    {
        const auto file = [this](const QString& name, const QByteArray& bytes) {
            return rig::writeFile(files, name, bytes);
        };
        owner = rig::ClipboardOwner::start({{QStringLiteral("text/plain"), file(QStringLiteral("user.txt"), userText)},
                                            {QStringLiteral("image/png"), file(QStringLiteral("user.png"), userImage)}});
        ASSERT_TRUE(owner);
        ASSERT_TRUE(rig::waitUntil([&] { return rig::xclipRead(QStringLiteral("image/png")) == userImage; }));
        usersClipboard = asOthersSeeIt();
        ASSERT_EQ(e2e::givenFor(usersClipboard, QStringLiteral("image/png")).value_or(e2e::Given{}).data, userImage);
        ASSERT_EQ(e2e::givenFor(usersClipboard, QStringLiteral("UTF8_STRING")).value_or(e2e::Given{}).data, userText);
    }

    // Every target of the clipboard, in its owner's order, as another client is given it.
    static e2e::ClipboardAsGiven asOthersSeeIt() { return e2e::ClipboardReader().clipboard(); }

    Logger log() { return Logger(sink, LogCategory::paste); }
    PasteCapture capture() { return PasteCapture(desktop.store, desktop.keys, sleeper, PasteTiming(), log()); }
    ClipboardPasteTarget pasteTarget(std::shared_ptr<AtspiPasteFocus> focus, PastePayload captured)
    {
        return ClipboardPasteTarget(desktop.store, desktop.keys, std::move(focus), sleeper, std::move(captured),
                                    PasteTiming(), log());
    }

    // The message box's selection as the page counts it, "start-end" in UTF-16 units.
    QString pageSelection()
    {
        for (const QJsonValue& node : rig::accessibleTexts(app->pid()))
            if (node[QStringLiteral("name")].toString() == QLatin1String("Selection"))
                return node[QStringLiteral("text")].toString();
        return {};
    }

    // What the page's paste handler last saw of "slack/texty", as its title tells.
    std::optional<QString> pastedTexty()
    {
        const auto title = app->title();
        if (!title || !title->startsWith(QLatin1String("pasted ")))
            return std::nullopt;
        return title->mid(7);
    }

    e2e::ClipboardDesktop desktop;
    const std::shared_ptr<Sleeper> sleeper = std::make_shared<RealSleeper>();
    std::unique_ptr<rig::App> app;
    QTemporaryDir files;
    std::unique_ptr<rig::ClipboardOwner> owner;
    const QByteArray userText = QByteArray("The user's own text \xc3\xa9");
    const QByteArray userImage = smallPng();
    e2e::ClipboardAsGiven usersClipboard;
    fakes::RecordingLogSink sink;
};

} // namespace

TEST_F(ChromiumClipboardRoutes, PageBoxesAreTextBoxesOverTheBus)
{
    e2e::RigTextApps apps(desktop.adapters);
    const struct {
        const char* focus;
        const char* role; // as the independent client names it
        QString captureRole;
        std::optional<QString> subrole;
    } cases[] = {
        {"notes", "entry", QStringLiteral("AXTextArea"), std::nullopt},
        {"password", "password text", QStringLiteral("AXTextField"), QStringLiteral("AXSecureTextField")},
        {"search", "entry", QStringLiteral("AXTextField"), QStringLiteral("AXSearchField")},
        {"rich", "section", QStringLiteral("AXTextArea"), std::nullopt}, // contenteditable
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        QElapsedTimer clock;
        clock.start();
        const auto [app, field] = apps.open(e2e::Toolkit::chromium, QString::fromLatin1(c.focus), QStringLiteral("Hi"));
        ASSERT_TRUE(app && field);
        std::cout << "[ measure  ] Chromium with its " << c.focus << " box on the bus after " << clock.elapsed()
                  << " ms\n";
        EXPECT_EQ(field->pid(), app->pid());
        EXPECT_EQ(field->role(), AttributeRead::value(c.captureRole));
        EXPECT_EQ(field->subrole(), c.subrole ? AttributeRead::value(*c.subrole) : AttributeRead::absent());
        const QJsonObject seen = e2e::RigTextApps::focusedAsOthersSeeIt(app->pid());
        EXPECT_EQ(seen[QStringLiteral("role")].toString(), QLatin1String(c.role));
    }
}

TEST_F(ChromiumClipboardRoutes, SelectionAfterAnEmojiIsSetAndReadInUtf16)
{
    const QString text = QStringLiteral("I saw teh cat ") + emoji + QStringLiteral(" todya, ") + emoji + emoji
        + QStringLiteral(" ok");
    const auto box = open({text});
    ASSERT_TRUE(box);
    EXPECT_EQ(box->role(), AttributeRead::value(QStringLiteral("AXTextArea")));
    EXPECT_EQ(box->characterCount(), text.size());
    EXPECT_EQ(box->selectedRange(), (TextSpan{text.size(), 0})); // the page puts the caret at the end

    // Chromium cannot report some selections whose ends lie right after an emoji (see ChromiumSelection):
    // they are unreadable, never some other range.
    const struct {
        TextSpan span;
        const char* selected;
        bool reported;
    } cases[] = {
        {{6, 3}, "teh", true},                                          // before any emoji
        {{17, 5}, "todya", true},                                       // after one
        {{16, 6}, " todya", false},                                     // right after one
        {{14, 2}, "\xf0\x9f\x98\x80", false},                           // the emoji itself
        {{0, text.size()}, nullptr, true},                              // everything
        {{text.size() - 2, 2}, "ok", true},                             // after three
        {{22, 4}, ", \xf0\x9f\x98\x80", true},                          // ending between two side by side
        {{22, 6}, ", \xf0\x9f\x98\x80\xf0\x9f\x98\x80", false},         // ending right after both
        {{9, 13}, " cat \xf0\x9f\x98\x80 todya", true},                 // across one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.span));
        const QString selected = c.selected ? QString::fromUtf8(c.selected) : text;
        ASSERT_TRUE(box->setSelectedRange(c.span));
        // The page's own count shows the range was set right.
        const QString expected = QStringLiteral("%1-%2").arg(c.span.location).arg(c.span.location + c.span.length);
        EXPECT_TRUE(rig::waitUntil([&] { return pageSelection() == expected; }, 5000)) << pageSelection().toStdString();
        if (c.reported) {
            EXPECT_EQ(box->selectedRange(), c.span);
            EXPECT_EQ(box->axSelectedText(), selected);
        } else {
            EXPECT_EQ(box->selectedRange(), std::nullopt);
            EXPECT_EQ(box->axSelectedText(), std::nullopt);
        }
    }
    for (const qint64 caret : {qint64(9), qint64(16), qint64(23), text.size()}) {
        SCOPED_TRACE(caret);
        ASSERT_TRUE(box->setSelectedRange({caret, 0}));
        EXPECT_TRUE(rig::waitUntil([&] { return box->selectedRange() == TextSpan{caret, 0}; }, 3000))
            << testing::PrintToString(box->selectedRange());
    }
}

TEST_F(ChromiumClipboardRoutes, CopyOfASelectionIsPlainTextAndTheUsersClipboardGoesBack)
{
    const QString text = QStringLiteral("I saw teh cat ") + emoji + QStringLiteral(" todya");
    const auto box = open({text});
    ASSERT_TRUE(box);
    ownUsersClipboard();
    ASSERT_TRUE(box->setSelectedRange({17, 5}));
    ASSERT_TRUE(rig::waitUntil([&] { return box->axSelectedText() == QLatin1String("todya"); }, 3000));

    const auto copied = fakes::awaitResult(capture().copy(box));
    ASSERT_TRUE(copied) << "copy failed: " << testing::PrintToString(copied.error());
    EXPECT_EQ(*copied, PasteCapture::Outcome::copied({QStringLiteral("todya"), {}, CopyFormat::plain}));
    EXPECT_EQ(asOthersSeeIt(), usersClipboard);
    EXPECT_EQ(box->value(), text); // the copy changed nothing in the box
}

TEST_F(ChromiumClipboardRoutes, PastedFixReadsBackAndTheUsersClipboardGoesBack)
{
    const QString text = QStringLiteral("I saw teh cat ") + emoji + QStringLiteral(" todya");
    const QString fixedText = QStringLiteral("I saw teh cat ") + emoji + QStringLiteral(" today");
    const auto box = open({text});
    ASSERT_TRUE(box);
    ownUsersClipboard();
    ASSERT_TRUE(box->setSelectedRange({17, 5}));
    ASSERT_TRUE(rig::waitUntil([&] { return box->axSelectedText() == QLatin1String("todya"); }, 3000));

    QElapsedTimer clock;
    clock.start();
    const PasteWriteResult result = fakes::awaitResult(
        pasteTarget(box, {QStringLiteral("todya"), {}, CopyFormat::plain}).replace(QStringLiteral("todya"),
                                                                                 QStringLiteral("today")));
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(result, PasteWriteResult::verified());
    EXPECT_EQ(box->value(), fixedText);
    EXPECT_EQ(e2e::RigTextApps::focusedAsOthersSeeIt(app->pid())[QStringLiteral("text")].toString(), fixedText);
    EXPECT_EQ(asOthersSeeIt(), usersClipboard);
    // The page saw a plain paste.
    EXPECT_EQ(pastedTexty(), QStringLiteral("none"));
    // Chromium keeps answering the bus while it waits for the pasted text, so no read sits out a bus timeout.
    std::cout << "[ measure  ] copy check, paste and restore took " << elapsed << " ms\n";
}

// A page busy in its own Ctrl+V handler asks for the clipboard only when the handler is done: it must find the
// fix there, never the user's clipboard. Within the bound the route waits for it; past the bound it answers that
// the fix was not taken and leaves it on the clipboard until the page has it. Either way the box ends fixed and
// the user's clipboard comes back right after.
TEST_F(ChromiumClipboardRoutes, APageBusyWhenPasteComesGetsTheFixNeverTheUsersClipboard)
{
    const QString text = QStringLiteral("I saw teh cat ") + emoji + QStringLiteral(" todya");
    const QString fixedText = QStringLiteral("I saw teh cat ") + emoji + QStringLiteral(" today");
    const struct {
        const char* name;
        int busyMs;
        int takeTimeoutMs;
        PasteWriteResult expected;
    } cases[] = {
        {"busy 3 s, within the bound", 3000, PasteTiming().takeTimeoutMs, PasteWriteResult::verified()},
        // (Chromium lets a page paste for 5 s after the key: busy longer, it pastes nothing.) The bound is told by
        // the route's polls, which a loaded machine slows: it is the shortest there is, the verify time.
        {"busy 4 s, past a bound of 1.5 s", 4000, PasteTiming().verifyTimeoutMs, PasteWriteResult::notTaken()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig::ChromiumPage page{text};
        page.busyPasteMs = c.busyMs;
        const auto box = open(page);
        ASSERT_TRUE(box);
        ownUsersClipboard();
        ASSERT_TRUE(box->setSelectedRange({17, 5}));
        ASSERT_TRUE(rig::waitUntil([&] { return box->axSelectedText() == QLatin1String("todya"); }, 3000));

        PasteTiming timing;
        timing.takeTimeoutMs = c.takeTimeoutMs;
        ClipboardPasteTarget target(desktop.store, desktop.keys, box, sleeper, {QStringLiteral("todya"), {}, CopyFormat::plain},
                                    timing, log());
        EXPECT_EQ(fakes::awaitResult(target.replace(QStringLiteral("todya"), QStringLiteral("today"))), c.expected);
        EXPECT_TRUE(rig::waitUntil([&] { return box->value() == fixedText; }, 15000))
            << qPrintable(box->value().value_or(QStringLiteral("(unreadable)")));
        EXPECT_TRUE(rig::waitUntil([&] { return asOthersSeeIt() == usersClipboard; }, 10000));
        EXPECT_EQ(box->value(), fixedText);
        app.reset();
        owner.reset();
    }
}

// A copy asked for and given up on may land later (the page busy in its Ctrl+C handler past the copy's wait): when
// it holds the text it was asked for, it is undone as it lands, and the user's clipboard is theirs again.
TEST_F(ChromiumClipboardRoutes, ACopyThatLandsAfterTheWaitIsUndone)
{
    const QString text = QStringLiteral("I saw teh cat");
    rig::ChromiumPage page{text};
    page.busyCopyMs = 2500;
    const auto box = open(page);
    ASSERT_TRUE(box);
    ownUsersClipboard();
    ASSERT_TRUE(box->setSelectedRange({6, 3}));
    ASSERT_TRUE(rig::waitUntil([&] { return box->axSelectedText() == QLatin1String("teh"); }, 3000));
    int changes = 0;
    const int watch = desktop.clipboard->watchOwner([&changes](xcb_window_t) { ++changes; });

    const auto copied = fakes::awaitResult(capture().copy(box, PasteCapture::Expect::maybe, QStringLiteral("teh")));
    ASSERT_TRUE(copied) << "copy failed: " << testing::PrintToString(copied.error());
    EXPECT_EQ(copied->kind(), PasteCapture::Outcome::Kind::nothingCopied);
    // The page's copy lands, and the user's clipboard goes back over it.
    EXPECT_TRUE(rig::waitUntil(
        [&] {
            desktop.clipboard->changeCount();
            return changes >= 2 && asOthersSeeIt() == usersClipboard;
        },
        15000))
        << changes << " changes";
    desktop.clipboard->unwatchOwner(watch);
}

// A picture of a whole 4K screen that does not compress (tens of MB) is saved whole, however long its owner
// takes to give it (here in increments a moment apart, seconds in all), and comes back byte for byte after a
// paste, every target as it came.
TEST_F(ChromiumClipboardRoutes, ALargePictureOnTheClipboardIsSavedWholeAndComesBack)
{
    QImage screen(3840, 2160, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < screen.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(screen.scanLine(y));
        for (int x = 0; x < screen.width(); ++x)
            line[x] = random.generate() | 0xff000000U;
    }
    QByteArray picture;
    QBuffer buffer(&picture);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(screen.save(&buffer, "PNG", 100));
    ASSERT_GT(picture.size(), 20 * 1024 * 1024);

    const QString text = QStringLiteral("I saw teh cat");
    const auto box = open({text});
    ASSERT_TRUE(box);
    owner = rig::ClipboardOwner::startWithForms({{QStringLiteral("image/png"), QStringLiteral("image/png"), 8, picture},
                                                 {QStringLiteral("UTF8_STRING"), QStringLiteral("UTF8_STRING"), 8, userText}},
                                                20);
    ASSERT_TRUE(owner);
    ASSERT_TRUE(box->setSelectedRange({6, 3}));
    ASSERT_TRUE(rig::waitUntil([&] { return box->axSelectedText() == QLatin1String("teh"); }, 3000));

    EXPECT_EQ(fakes::awaitResult(pasteTarget(box, {QStringLiteral("teh"), {}, CopyFormat::plain})
                                     .replace(QStringLiteral("teh"), QStringLiteral("the"))),
              PasteWriteResult::verified());
    EXPECT_EQ(box->value(), QStringLiteral("I saw the cat"));
    owner.reset(); // what is on the clipboard now is this program's
    const e2e::ClipboardAsGiven back = asOthersSeeIt();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].first, QStringLiteral("image/png"));
    EXPECT_EQ(back[0].second.type, QStringLiteral("image/png"));
    EXPECT_TRUE(back[0].second.data == picture) << "the picture did not come back byte for byte";
    EXPECT_EQ(back[1], (std::pair{QStringLiteral("UTF8_STRING"), e2e::Given{QStringLiteral("UTF8_STRING"), 8, userText}}));
}

TEST_F(ChromiumClipboardRoutes, WholeBoxReadOfACaretOnlyBoxPutsTheCaretBackAndWritesTheFix)
{
    const QString text = QStringLiteral("We met ") + emoji + QStringLiteral(" yesterdya and talked.\nSee you");
    const QString fixedText = QStringLiteral("We met ") + emoji + QStringLiteral(" yesterday and talked.\nSee you");
    const qint64 caret = 12; // inside "yesterdya", after the emoji
    const auto box = open({text, QStringLiteral("notes"), caret});
    ASSERT_TRUE(box);
    ASSERT_EQ(box->selectedRange(), (TextSpan{caret, 0}));
    ownUsersClipboard();

    const SelectionRead read =
        fakes::awaitResult(ElectronBox::read(box, desktop.store, desktop.keys, sleeper, PasteTiming(), log()));
    ASSERT_TRUE(read) << "read failed: " << read.error().description().toStdString();
    ASSERT_TRUE(read->has_value());
    const SelectionSnapshot& snapshot = **read;
    EXPECT_EQ(snapshot.text, text);
    ASSERT_TRUE(snapshot.boxPaste);
    EXPECT_EQ(box->selectedRange(), (TextSpan{caret, 0}));
    EXPECT_EQ(asOthersSeeIt(), usersClipboard);
    EXPECT_EQ(snapshot.sendGate(), SendGate::pass);

    const BoxWriteResult written = QCoro::waitFor(snapshot.boxPaste->replace(text, fixedText));
    EXPECT_EQ(written, BoxWriteResult::verified);
    EXPECT_EQ(box->value(), fixedText);
    EXPECT_EQ(asOthersSeeIt(), usersClipboard);
}

TEST_F(ChromiumClipboardRoutes, WholeBoxReadRefusesSecretSearchAndFormattedBoxes)
{
    const struct {
        const char* focus;
        QString value;
        std::optional<SelectionReadError> refusal; // nothing: the box is no case for the read
    } cases[] = {
        {"password", QString(), SelectionReadError::sensitiveField},
        {"search", QString(), std::nullopt},
        {"rich", QStringLiteral("Some bold words"), SelectionReadError::formattedField},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        const auto box = open({QStringLiteral("A message"), QString::fromLatin1(c.focus)}, c.value);
        ASSERT_TRUE(box);
        if (QLatin1String(c.focus) == QLatin1String("password")) {
            ASSERT_TRUE(rig::xdotool({QStringLiteral("type"), QStringLiteral("hunter2")}));
        }
        ownUsersClipboard();

        const SelectionRead read = fakes::awaitResult(
            ElectronBox::read(box, desktop.store, desktop.keys, sleeper, PasteTiming(), log()));
        if (c.refusal) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().readError(), c.refusal);
        } else {
            ASSERT_TRUE(read);
            EXPECT_FALSE(read->has_value());
        }
        EXPECT_EQ(asOthersSeeIt(), usersClipboard);
        app.reset();
        owner.reset();
    }
}

TEST_F(ChromiumClipboardRoutes, ChatRichTextTravelsAsCustomDataBothWays)
{
    const QString text = QStringLiteral("Hi :wave: see you tomorow");
    const QString fixedText = QStringLiteral("Hi :wave: see you tomorrow");
    const auto box = open({text, QStringLiteral("notes"), std::nullopt, true});
    ASSERT_TRUE(box);
    ownUsersClipboard();
    ASSERT_TRUE(box->setSelectedRange({0, text.size()}));
    ASSERT_TRUE(rig::waitUntil([&] { return box->axSelectedText() == text; }, 3000));

    // The page's copy handler put its delta in Chromium's custom data, which our decoder reads.
    const auto copied = fakes::awaitResult(capture().copy(box));
    ASSERT_TRUE(copied) << "copy failed: " << testing::PrintToString(copied.error());
    ASSERT_EQ(copied->kind(), PasteCapture::Outcome::Kind::copied);
    const PastePayload& payload = *copied->payload();
    EXPECT_EQ(payload.plain, text);
    EXPECT_EQ(payload.format, CopyFormat::slack);
    const QString texty = payload.custom.value(SlackDelta::textyKey);
    const auto ops = SlackDelta::parse(texty);
    ASSERT_TRUE(ops) << texty.toStdString();
    EXPECT_EQ(ops->size(), 4); // "Hi ", the emoji, " see you tomorow", the closing line feed
    EXPECT_EQ(SlackDelta::atomicLiterals(texty), QStringList{QStringLiteral(":wave:")});
    EXPECT_EQ(asOthersSeeIt(), usersClipboard);

    // Our paste carries the delta over to the fix; the page's paste handler reads it back.
    const auto target = pasteTarget(box, payload);
    EXPECT_EQ(target.protectedLiterals(), QStringList{QStringLiteral(":wave:")});
    const auto remapped = SlackDelta::remap(texty, text, fixedText);
    ASSERT_TRUE(remapped);
    const PasteWriteResult result = fakes::awaitResult(pasteTarget(box, payload).replace(text, fixedText));
    EXPECT_EQ(result, PasteWriteResult::verified());
    EXPECT_EQ(box->value(), fixedText);
    ASSERT_TRUE(rig::waitUntil([&] { return pastedTexty().has_value(); }, 5000));
    EXPECT_EQ(pastedTexty(), *remapped);
    const QJsonValue fixedOp = QJsonDocument::fromJson(pastedTexty()->toUtf8())[QStringLiteral("ops")][2];
    EXPECT_EQ(fixedOp[QStringLiteral("insert")].toString(), QStringLiteral(" see you tomorrow"));
    EXPECT_EQ(asOthersSeeIt(), usersClipboard);
}
