// The clipboard store against the X server of the rig, with xclip and an application of our own as the other
// clients: the change count, snapshots and their restore byte for byte, owners that never answer, and what
// other clients see of a synthetic paste and take of it.
#include "fakes/AwaitResult.h"
#include "fakes/Unowned.h"
#include "capture/ChromiumCustomData.h"
#include "capture/PasteSnapshot.h"
#include "clipboard/ClipboardTargets.h"
#include "clipboard/GeneralPasteboardStore.h"
#include "clipboard/X11Clipboard.h"

#include "e2e/ClipboardReader.h"
#include "support/QtPrinters.h"
#include "support/RigApps.h"
#include "support/RigClipboard.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace mendra;

namespace {

const QString utf8 = QStringLiteral("UTF8_STRING");
const QString png = QStringLiteral("image/png");
const QString userText = QStringLiteral("The user's own text \U0001F600 with a line\nbreak.");

// A PNG of noise, larger than the server takes in one request and than any owner sends in one piece.
QByteArray largePng()
{
    QImage image(1200, 1000, QImage::Format_RGB32);
    QRandomGenerator random(42);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000U);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class GeneralPasteboardStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig::inSession())
            GTEST_FAIL() << "run through scripts/xsession-rig (ctest does)";
        ASSERT_TRUE(clipboard);
    }

    QString file(const QString& name, const QByteArray& bytes) { return rig::writeFile(files, name, bytes); }

    // Another client's write has come through once the count moved; it must have moved by one alone.
    qint64 countAfterOtherWriter(qint64 before)
    {
        EXPECT_TRUE(rig::waitUntil([&] { return store.changeCount() != before; }, 10000));
        rig::waitUntil([] { return false; }, 200); // a second notice would come in this time
        return store.changeCount();
    }

    QTemporaryDir files;
    std::unique_ptr<X11Clipboard> clipboard = X11Clipboard::open();
    GeneralPasteboardStore store{*clipboard};
};

} // namespace

TEST_F(GeneralPasteboardStoreTest, EveryWriteByAnyoneMovesTheCountByOne)
{
    qint64 count = store.changeCount();
    EXPECT_EQ(store.changeCount(), count); // reading moves nothing

    for (const char* text : {"first from xclip", "second from xclip"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(rig::xclipWrite(text));
        EXPECT_EQ(countAfterOtherWriter(count), count + 1);
        count = store.changeCount();
    }

    // Our own writes are counted the moment they return, with nothing to wait for.
    const PasteboardSnapshot held = QCoro::waitFor(store.snapshot());
    const struct {
        const char* name;
        std::function<bool()> write;
    } ours[] = {
        {"payload", [&] { return store.write({QStringLiteral("pasted"), {}, CopyFormat::plain}); }},
        {"restore of xclip's text", [&] { return store.restore(held); }},
        {"restore of an empty clipboard", [&] { return store.restore({}); }},
        {"payload again", [&] { return store.write({QStringLiteral("again"), {}, CopyFormat::plain}); }},
    };
    for (const auto& write : ours) {
        SCOPED_TRACE(write.name);
        ASSERT_TRUE(write.write());
        EXPECT_EQ(store.changeCount(), count + 1);
        count = store.changeCount();
    }

    // And another client after us.
    ASSERT_TRUE(rig::xclipWrite("third from xclip"));
    EXPECT_EQ(countAfterOtherWriter(count), count + 1);
}

TEST_F(GeneralPasteboardStoreTest, TextAndLargeImageSurviveSnapshotAndRestoreByteForByte)
{
    const QByteArray image = largePng();
    ASSERT_GT(image.size(), 2 * 1024 * 1024);
    const QString imagePath = file(QStringLiteral("user.png"), image);
    const QString textPath = file(QStringLiteral("user.txt"), userText.toUtf8());

    struct Case {
        const char* name;
        std::function<bool(std::unique_ptr<rig::ClipboardOwner>&)> set;
        QStringList targets; // compared with the original files
    };
    const Case cases[] = {
        {"an application with text and an image",
         [&](std::unique_ptr<rig::ClipboardOwner>& owner) {
             owner = rig::ClipboardOwner::start({{QStringLiteral("text/plain"), textPath}, {png, imagePath}});
             return owner != nullptr;
         },
         {utf8, png}},
        // xclip sends an image this large in increments of its own.
        {"xclip with the image alone", [&](std::unique_ptr<rig::ClipboardOwner>&) { return rig::xclipWrite(image, png); },
         {png}},
    };
    // What survives is under test here, not the bounds (they have tests of their own): a loaded machine may take
    // longer than the program's bounds to move an image this large.
    const auto roomy = X11Clipboard::open({.targetMs = 5000, .totalMs = 30000});
    ASSERT_TRUE(roomy);
    GeneralPasteboardStore roomyStore{*roomy};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<rig::ClipboardOwner> owner;
        ASSERT_TRUE(c.set(owner));
        ASSERT_TRUE(rig::waitUntil([&] { return rig::xclipRead(png) == image; }));
        // What the owner gives another client, target by target.
        QMap<QString, QByteArray> before;
        const auto listed = clipboard->targets();
        ASSERT_TRUE(listed);
        for (const QString& target : *listed)
            before.insert(target, rig::xclipRead(target).value_or("unreadable"));

        const auto saved = fakes::awaitResult(PasteSnapshot::stable(fakes::unowned(roomyStore)));
        ASSERT_TRUE(saved) << "snapshot failed";
        ASSERT_EQ(saved->items.size(), 1);
        EXPECT_EQ(saved->items.first(), before);
        EXPECT_EQ(saved->items.first().value(png), image);

        // Someone else takes the clipboard; ours goes back.
        ASSERT_TRUE(rig::xclipWrite("something else"));
        ASSERT_TRUE(rig::waitUntil([] { return rig::xclipRead(QStringLiteral("UTF8_STRING")) == "something else"; }));
        owner.reset();
        ASSERT_TRUE(roomyStore.restore(*saved));

        for (const QString& target : c.targets) {
            SCOPED_TRACE(target.toStdString());
            const auto back = rig::xclipRead(target);
            ASSERT_TRUE(back);
            const QString backPath = file(QStringLiteral("back"), *back);
            const QString expected = target == png ? imagePath : textPath;
            EXPECT_TRUE(rig::runToEnd(QStringLiteral("cmp"), {expected, backPath})) << "cmp " << expected.toStdString();
        }
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_EQ(rig::xclipRead(it.key()), it.value()) << it.key().toStdString();
    }
}

TEST_F(GeneralPasteboardStoreTest, OwnerThatNeverDeliversATypeGivesAnIncompleteSnapshotWithinTheBound)
{
    const QString textPath = file(QStringLiteral("user.txt"), userText.toUtf8());
    auto owner = rig::ClipboardOwner::start({{QStringLiteral("text/plain"), textPath}},
                                            {QStringLiteral("application/x-never-delivered")});
    ASSERT_TRUE(owner);
    ASSERT_TRUE(rig::waitUntil([&] { return clipboard->targets().value_or(QStringList()).contains(utf8); }));

    QElapsedTimer clock;
    clock.start();
    const PasteboardSnapshot snapshot = QCoro::waitFor(store.snapshot());
    const qint64 elapsed = clock.elapsed();
    EXPECT_FALSE(snapshot.complete);
    ASSERT_EQ(snapshot.items.size(), 1);
    EXPECT_EQ(snapshot.items.first().value(utf8), userText.toUtf8()); // what did come is kept
    EXPECT_FALSE(snapshot.items.first().contains(QStringLiteral("application/x-never-delivered")));
    // The owner hangs for an hour; the snapshot gives up once it has been silent for the bound, with some room
    // for the rig.
    EXPECT_LT(elapsed, X11Clipboard::Limits().silenceMs + 800);

    // A hung owner now answers nothing at all: still bounded, and the routes refuse to go on.
    clock.restart();
    EXPECT_EQ(fakes::awaitResult(PasteSnapshot::stable(fakes::unowned(store))).error(), PasteCaptureError::incompleteSnapshot);
    EXPECT_LT(clock.elapsed(), X11Clipboard::Limits().silenceMs + 800);
}

// A picture that does not compress, larger than any owner gives in one piece.
QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// A large picture from an owner slow to give it is saved off this thread: its timers keep their pace all the
// while, and the picture comes byte for byte.
TEST_F(GeneralPasteboardStoreTest, TimersKeepFiringWhileASlowOwnerGivesALargePicture)
{
    const QByteArray picture = noise(8 * 1024 * 1024);
    // 32 increments, each 40 ms after we took the last.
    const auto owner = rig::ClipboardOwner::startWithForms({{png, png, 8, picture}}, 40);
    ASSERT_TRUE(owner);

    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    QElapsedTimer clock;
    clock.start();
    const auto saved = fakes::awaitResult(PasteSnapshot::stable(fakes::unowned(store)));
    const qint64 elapsed = clock.elapsed();
    timer.stop();

    ASSERT_TRUE(saved) << "snapshot failed";
    ASSERT_EQ(saved->items.size(), 1);
    EXPECT_EQ(saved->items.first().value(png), picture);
    // Not a time limit: the ticks that came against those the time taken allows, with room for a loaded rig.
    EXPECT_GE(ticks, elapsed / 10 / 3) << ticks << " ticks in " << elapsed << " ms";
}

// An owner that never stops giving, a piece at a time within the silence allowed, is not waited on for ever:
// past the snapshot's total it is incomplete, what came whole kept, and the routes refuse to go on.
TEST_F(GeneralPasteboardStoreTest, AnOwnerThatNeverStopsGivingEndsAtTheTotalAsIncomplete)
{
    // Eight increments 1.5 s apart: twelve seconds to give it all.
    const auto owner = rig::ClipboardOwner::startWithForms(
        {{utf8, utf8, 8, QByteArray("the text")}, {png, png, 8, noise(2 * 1024 * 1024)}}, 1500);
    ASSERT_TRUE(owner);
    const auto bounded = X11Clipboard::open({.silenceMs = 5000, .snapshotTotalMs = 3000});
    ASSERT_TRUE(bounded);
    const auto boundedStore = std::make_shared<GeneralPasteboardStore>(*bounded);

    const PasteboardSnapshot snapshot = QCoro::waitFor(boundedStore->snapshot());
    EXPECT_FALSE(snapshot.complete);
    ASSERT_EQ(snapshot.items.size(), 1);
    EXPECT_EQ(snapshot.items.first().value(utf8), "the text");
    EXPECT_FALSE(snapshot.items.first().contains(png));
    EXPECT_EQ(fakes::awaitResult(PasteSnapshot::stable(boundedStore)).error(), PasteCaptureError::incompleteSnapshot);
}

// The clipboard may go while a snapshot is under way (the program quits): the read is cut short, the clipboard
// goes at once, and whoever awaited the snapshot is not resumed into what went with it.
TEST_F(GeneralPasteboardStoreTest, AClipboardThatGoesDuringASnapshotLeavesItsAwaiterAlone)
{
    const auto owner = rig::ClipboardOwner::startWithForms({{png, png, 8, noise(2 * 1024 * 1024)}}, 1500);
    ASSERT_TRUE(owner);
    auto going = X11Clipboard::open({.silenceMs = 5000});
    ASSERT_TRUE(going);
    const auto goingStore = std::make_shared<GeneralPasteboardStore>(*going);
    const auto resumed = std::make_shared<bool>(false);
    const auto awaiting = [](std::shared_ptr<PasteboardStore> saving,
                             std::shared_ptr<bool> after) -> QCoro::Task<void> {
        co_await saving->snapshot();
        *after = true;
    };
    const QCoro::Task<void> task = awaiting(goingStore, resumed);
    rig::waitUntil([] { return false; }, 500); // the read is under way
    going.reset();
    rig::waitUntil([] { return false; }, 500);
    EXPECT_FALSE(*resumed);
    EXPECT_FALSE(task.isReady());
}

TEST_F(GeneralPasteboardStoreTest, SyntheticPasteListsItsTypesAndMarkersToOtherClients)
{
    const QString text = QStringLiteral("Fixed text \u00e9\U0001F600");
    const QMap<QString, QString> slack{{QStringLiteral("slack/texty"), QStringLiteral("{\"ops\":[]}")}};
    struct Case {
        const char* name;
        PastePayload payload;
        bool custom;
    };
    const Case cases[] = {
        {"plain", {text, {}, CopyFormat::plain}, false},
        {"with Chromium custom data", {text, slack, CopyFormat::slack}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(store.write(c.payload));
        const std::optional<qint64> takenAtWrite = store.takenCount(std::nullopt);
        ASSERT_TRUE(takenAtWrite);

        const auto listed = rig::xclipRead(QStringLiteral("TARGETS"));
        ASSERT_TRUE(listed);
        EXPECT_EQ(store.takenCount(std::nullopt), takenAtWrite); // the list of what is offered is no take of it
        const QStringList targets = QString::fromUtf8(*listed).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const char* expected : {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "TEXT",
                                     "org.nspasteboard.TransientType", "org.nspasteboard.AutoGeneratedType",
                                     "x-kde-passwordManagerHint"})
            EXPECT_TRUE(targets.contains(QLatin1String(expected))) << expected;
        EXPECT_FALSE(targets.contains(QStringLiteral("STRING"))); // the text does not fit Latin-1
        EXPECT_EQ(targets.contains(ClipboardTargets::chromiumCustomData), c.custom);

        EXPECT_EQ(rig::xclipRead(utf8), text.toUtf8());
        EXPECT_EQ(store.takenCount(std::nullopt), *takenAtWrite + 1);
        EXPECT_EQ(rig::xclipRead(QStringLiteral("org.nspasteboard.TransientType")), QByteArray());
        EXPECT_EQ(rig::xclipRead(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
        if (c.custom) {
            const auto data = rig::xclipRead(ClipboardTargets::chromiumCustomData);
            ASSERT_TRUE(data);
            EXPECT_EQ(ChromiumCustomData::decode(*data), slack);
        }
        EXPECT_EQ(store.readPayload(), c.payload);
    }
}

TEST_F(GeneralPasteboardStoreTest, PayloadOfOtherClientsNeedsPlainText)
{
    const QString htmlPath = file(QStringLiteral("copy.html"), "<b>bold</b> words");
    const QString textPath = file(QStringLiteral("copy.txt"), "bold words");
    struct Case {
        const char* name;
        std::function<bool(std::unique_ptr<rig::ClipboardOwner>&)> set;
        std::optional<PastePayload> payload;
    };
    const Case cases[] = {
        {"text from xclip", [](auto&) { return rig::xclipWrite("caf\xc3\xa9 text"); },
         PastePayload{QStringLiteral("caf\u00e9 text"), {}, CopyFormat::plain}},
        {"an image alone", [](auto&) { return rig::xclipWrite(largePng(), png); }, std::nullopt},
        {"HTML alone", [&](auto&) { return rig::xclipWrite("<b>bold</b>", QStringLiteral("text/html")); },
         std::nullopt},
        {"text with its HTML",
         [&](std::unique_ptr<rig::ClipboardOwner>& owner) {
             owner = rig::ClipboardOwner::start({{QStringLiteral("text/plain"), textPath},
                                                 {QStringLiteral("text/html"), htmlPath}});
             return owner != nullptr;
         },
         PastePayload{QStringLiteral("bold words"), {}, CopyFormat::other, "<b>bold</b> words"}},
        {"nothing at all", [&](auto&) { return store.restore({}); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<rig::ClipboardOwner> owner;
        const qint64 before = store.changeCount();
        ASSERT_TRUE(c.set(owner));
        ASSERT_TRUE(rig::waitUntil([&] { return store.changeCount() != before; }));
        EXPECT_EQ(store.readPayload(), c.payload);
    }
}

// A copy whose HTML is listed but never comes in time may hold a link or a picture: a paste of its plain text
// could lose them, so it counts as formatted; the same text without HTML listed does not.
TEST_F(GeneralPasteboardStoreTest, HTMLListedButNotGivenCountsAsFormatting)
{
    const QString textPath = file(QStringLiteral("copy.txt"), "linked words");
    struct Case {
        const char* name;
        QStringList never;
        bool formatted;
    };
    const Case cases[] = {
        {"no HTML listed", {}, false},
        {"HTML listed and never given", {QStringLiteral("text/html")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = store.changeCount();
        const auto owner = rig::ClipboardOwner::start({{QStringLiteral("text/plain"), textPath}}, c.never);
        ASSERT_TRUE(owner);
        ASSERT_TRUE(rig::waitUntil([&] { return store.changeCount() != before; }));
        const std::optional<PastePayload> payload = store.readPayload();
        ASSERT_TRUE(payload);
        EXPECT_EQ(payload->plain, QStringLiteral("linked words"));
        EXPECT_EQ(payload->carriesFormatting(), c.formatted);
    }
}

TEST_F(GeneralPasteboardStoreTest, TakeThatDoesNotHoldIsReportedAndLeavesTheOwnerAlone)
{
    ASSERT_TRUE(rig::xclipWrite("xclip's text"));
    ASSERT_TRUE(rig::waitUntil([&] { return rig::xclipRead(utf8) == "xclip's text"; }));
    const qint64 before = store.changeCount();

    // A time older than xclip's take: the server ignores it.
    EXPECT_FALSE(clipboard->own(ClipboardTargets::plainOffers(QStringLiteral("stale")), 1));
    EXPECT_FALSE(clipboard->ownedHere());
    EXPECT_EQ(store.changeCount(), before);
    EXPECT_EQ(rig::xclipRead(utf8), "xclip's text");

    // A fresh time holds, and xclip learns that it lost the clipboard.
    EXPECT_TRUE(store.write({QStringLiteral("ours"), {}, CopyFormat::plain}));
    EXPECT_TRUE(clipboard->ownedHere());
    EXPECT_EQ(rig::xclipRead(utf8), "ours");
}

// What this program owns is served from a thread of its own: a reader gets it whole, a large image in increments,
// while this thread is blocked and runs no event loop at all.
TEST_F(GeneralPasteboardStoreTest, WhatWeOwnIsServedWhileThisThreadIsBlocked)
{
    const QByteArray image = largePng();
    const SelectionServer::Offers offers = {{utf8, userText.toUtf8()}, {png, image}};
    ASSERT_TRUE(clipboard->own(offers));
    const qint64 servedBefore = clipboard->dataServed();
    for (auto it = offers.cbegin(); it != offers.cend(); ++it) {
        SCOPED_TRACE(qPrintable(it.key()));
        QProcess reader;
        reader.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                               QStringLiteral("-o"), QStringLiteral("-t"), it.key()});
        // Blocks this thread until xclip has ended.
        ASSERT_TRUE(reader.waitForFinished(20000)) << "xclip got no answer";
        EXPECT_EQ(reader.exitCode(), 0);
        EXPECT_EQ(reader.readAllStandardOutput(), it.value());
    }
    EXPECT_EQ(clipboard->dataServed(), servedBefore + 2);
    EXPECT_TRUE(clipboard->ownedHere());
}

// A clipboard manager that keeps a history reads every new clipboard at once: that read is no take by the program a
// fix was pasted into. A take is counted for the process the X server names for the client that asked.
TEST_F(GeneralPasteboardStoreTest, AReadByAnotherProgramIsNoTakeByTheBoxsProgram)
{
    const auto manager = rig::ClipboardManager::start(rig::ClipboardManager::Reads::everyCopy);
    ASSERT_TRUE(manager);
    const auto managerPid = qint32(manager->pid());
    // The box's program: a client of the X server from its start, as a program with a box in front is, that reads
    // the clipboard on its cue.
    QProcess box;
    box.start(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral("-c"),
               QStringLiteral("import sys, gi\n"
                              "gi.require_version('Gtk', '3.0')\n"
                              "from gi.repository import Gtk, Gdk\n"
                              "board = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)\n"
                              "print('ready', flush=True)\n"
                              "sys.stdin.readline()\n"
                              "print(board.wait_for_text(), end='', flush=True)\n")});
    ASSERT_TRUE(box.waitForStarted());
    ASSERT_TRUE(box.waitForReadyRead(20000) && box.readLine().startsWith("ready")) << "the box's program did not start: " << box.readAllStandardError().constData();
    const auto boxPid = qint32(box.processId());
    // A program the X server knows no client of, as one in a sandbox is known by another number on the bus than
    // to the server: its takes cannot be told from others', and every take counts for it.
    QProcess sandboxed;
    sandboxed.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("read nothing")});
    ASSERT_TRUE(sandboxed.waitForStarted());
    const auto sandboxedPid = qint32(sandboxed.processId());
    const std::optional<qint64> sandboxedBefore = store.takenCount(sandboxedPid);

    const std::optional<qint64> anyBefore = store.takenCount(std::nullopt);
    const std::optional<qint64> boxBefore = store.takenCount(boxPid);
    const std::optional<qint64> managerBefore = store.takenCount(managerPid);
    ASSERT_TRUE(anyBefore && boxBefore && managerBefore);
    const QString fix = QStringLiteral("The fixed text");
    ASSERT_TRUE(store.write({fix, {}, CopyFormat::plain}));
    ASSERT_TRUE(rig::waitUntil([&] { return !manager->reads().isEmpty(); }, 10000)) << "the manager read nothing";
    ASSERT_GT(manager->reads().first(), 0);

    EXPECT_GT(store.takenCount(std::nullopt), anyBefore);
    EXPECT_GT(store.takenCount(managerPid), managerBefore);
    EXPECT_EQ(store.takenCount(boxPid), boxBefore) << "the manager's read was counted for the box's program";
    EXPECT_GT(store.takenCount(sandboxedPid), sandboxedBefore);
    sandboxed.closeWriteChannel();
    sandboxed.waitForFinished(5000);

    // A sync tool's reader that comes and goes: the next client to connect may be given the slot (and the window
    // ids) it leaves.
    QProcess sync;
    sync.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                         QStringLiteral("-o"), QStringLiteral("-t"), utf8});
    ASSERT_TRUE(sync.waitForStarted());
    ASSERT_TRUE(sync.waitForFinished(20000)) << "xclip got no answer";
    EXPECT_EQ(sync.readAllStandardOutput(), fix.toUtf8());
    EXPECT_EQ(store.takenCount(boxPid), boxBefore) << "the sync tool's read was counted for the box's program";

    box.write("go\n");
    box.closeWriteChannel();
    ASSERT_TRUE(box.waitForFinished(20000)) << "xclip got no answer";
    EXPECT_EQ(box.readAllStandardOutput().trimmed(), fix.toUtf8());
    EXPECT_EQ(store.takenCount(boxPid), *boxBefore + 1);
}

// What this program serves when it quits goes to the clipboard manager, when one runs, and stays the user's
// clipboard byte for byte after the program is gone; what it no longer owns is not handed over.
TEST_F(GeneralPasteboardStoreTest, WhatWeServeOutlivesUsInTheClipboardManager)
{
    const SelectionServer::Offers offers = {{utf8, userText.toUtf8()},
                                            {png, largePng()},
                                            {QStringLiteral("application/x-user-cells"), QByteArray("\0\1\xff", 3)}};
    auto ours = X11Clipboard::open();
    ASSERT_TRUE(ours && ours->own(offers));
    EXPECT_FALSE(ours->handOverToManager()) << "no manager runs yet";
    EXPECT_TRUE(ours->ownedHere());

    const auto manager = rig::ClipboardManager::start();
    ASSERT_TRUE(manager);
    ours.reset();
    EXPECT_TRUE(rig::waitUntil([&] { return manager->saves() == QList<int>{3}; }, 5000));
    for (auto it = offers.cbegin(); it != offers.cend(); ++it) {
        SCOPED_TRACE(qPrintable(it.key()));
        EXPECT_EQ(rig::xclipRead(it.key()), it.value());
    }

    ASSERT_TRUE(rig::xclipWrite("xclip's text"));
    ASSERT_TRUE(rig::waitUntil([&] { return rig::xclipRead(utf8) == "xclip's text"; }));
    EXPECT_FALSE(clipboard->handOverToManager());
    EXPECT_EQ(manager->saves(), QList<int>{3});
}

// Every target goes back as it came: under the type its owner named, in units of its format, and listed in the
// owner's order; read the way a program reads them, type and format included. And so it goes to the clipboard
// manager when the program quits.
TEST_F(GeneralPasteboardStoreTest, EveryTargetComesBackWithItsTypeFormatAndPlace)
{
    const QList<rig::ClipboardOwner::Form> forms = {
        {QStringLiteral("text/x-zebra"), QStringLiteral("text/x-zebra"), 8, QByteArray("zebra")},
        {QStringLiteral("TEXT"), QStringLiteral("STRING"), 8, QByteArray("caf\xe9", 4)},
        {QStringLiteral("application/x-user-shorts"), QStringLiteral("INTEGER"), 16, QByteArray("\1\0\2\0\xff\xff", 6)},
        {QStringLiteral("application/x-user-cells"), QStringLiteral("CARDINAL"), 32,
         QByteArray("\1\0\0\0\0\0\0\x80", 8)},
        {utf8, utf8, 8, QByteArray("caf\xc3\xa9")},
    };
    auto owner = rig::ClipboardOwner::startWithForms(forms);
    ASSERT_TRUE(owner);
    e2e::ClipboardAsGiven given;
    for (const auto& form : forms)
        given.append({form.target, {form.type, form.format, form.data}});
    ASSERT_EQ(e2e::ClipboardReader().clipboard(), given) << "the owner answers as asked";

    const auto saved = fakes::awaitResult(PasteSnapshot::stable(fakes::unowned(store)));
    ASSERT_TRUE(saved);
    owner.reset();
    ASSERT_TRUE(rig::xclipWrite("something else"));
    ASSERT_TRUE(rig::waitUntil([] { return rig::xclipRead(utf8) == "something else"; }));

    auto ours = X11Clipboard::open();
    ASSERT_TRUE(ours);
    GeneralPasteboardStore ourStore{*ours};
    ASSERT_TRUE(ourStore.restore(*saved));
    EXPECT_EQ(e2e::ClipboardReader().clipboard(), given);

    const auto manager = rig::ClipboardManager::start();
    ASSERT_TRUE(manager);
    ours.reset();
    ASSERT_TRUE(rig::waitUntil([&] { return manager->saves() == QList<int>{int(forms.size())}; }, 5000));
    EXPECT_EQ(e2e::ClipboardReader().clipboard(), given);
}

TEST(ClipboardTargets, CopyFormatOfWhatApplicationsPutOnTheClipboard)
{
    const QStringList text = {QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain;charset=utf-8"),
                              QStringLiteral("STRING"), QStringLiteral("TEXT"), QStringLiteral("text/plain")};
    const QStringList browser = {QStringLiteral("chromium/x-source-url"),
                                 QStringLiteral("chromium/x-internal-source-rfh-token")};
    const QByteArray slackData = ChromiumCustomData::encode({{QStringLiteral("slack/texty"), QStringLiteral("{}")}});
    const QByteArray otherData = ChromiumCustomData::encode({{QStringLiteral("text/uri-list"), QStringLiteral("x")}});
    struct Case {
        const char* name;
        QStringList targets;
        QMap<QString, QByteArray> data;
        CopyFormat format;
    };
    const Case cases[] = {
        {"a browser's text box", text + browser, {}, CopyFormat::plain},
        {"a browser's formatted text", text + browser + QStringList{ClipboardTargets::html},
         {{ClipboardTargets::html, "<b>x</b>"}}, CopyFormat::other},
        {"a chat message in a browser", text + QStringList{ClipboardTargets::html, ClipboardTargets::chromiumCustomData},
         {{ClipboardTargets::html, "<p>x</p>"}, {ClipboardTargets::chromiumCustomData, slackData}}, CopyFormat::slack},
        {"other custom data", text + QStringList{ClipboardTargets::chromiumCustomData},
         {{ClipboardTargets::chromiumCustomData, otherData}}, CopyFormat::other},
        {"a rich GTK text view", text + QStringList{QStringLiteral("GTK_TEXT_BUFFER_CONTENTS")}, {}, CopyFormat::other},
        {"our own synthetic paste", ClipboardTargets::transientOffers({QStringLiteral("x"), {}, CopyFormat::plain}).keys(),
         {}, CopyFormat::plain},
        {"an image", {png}, {}, CopyFormat::other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = [&](const QString& target) -> std::optional<QByteArray> {
            return c.data.contains(target) ? std::optional<QByteArray>(c.data.value(target)) : std::nullopt;
        };
        EXPECT_EQ(CopyFormat::of({ClipboardTargets::formatItem(c.targets, read)}), c.format);
    }
}
