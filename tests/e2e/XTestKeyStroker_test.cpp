// xsession-rig: --no-a11y
// Synthetic strokes sent into a window of our own while the user holds another modifier: each must arrive as
// the plain chord (or the plain arrow), and each of its events must be in the ledger the key monitor reads.
#include "keyboard/SyntheticKeyLedger.h"
#include "keyboard/XTestKeyStroker.h"
#include "session/FrontApplication.h"
#include "session/X11Display.h"

#include "support/RigApps.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mendra;

namespace {

struct Press {
    int key = 0;
    int modifiers = 0;
};

// The presses the window logged, in order.
QList<Press> pressesIn(const QString& log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Press> presses;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 3 && parts[0] == "press")
            presses.append({parts[1].toInt(nullptr, 16), parts[2].toInt(nullptr, 16)});
    }
    return presses;
}

} // namespace

TEST(XTestKeyStroker, ChordSentWhileTheUserHoldsAModifierArrivesAlone)
{
    ASSERT_TRUE(rig::inSession()) << "run through scripts/xsession-rig (ctest does)";
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("keys.log"));
    auto window = rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_key_log_fixture"),
                                  {QStringLiteral("--log"), log});
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->activate());

    const auto display = X11Display::open();
    SyntheticKeyLedger ledger;
    XTestKeyStroker stroker(display.get(), &ledger);

    struct Case {
        BoxKey key;
        const char* held; // as xdotool names it
        int expectedKey;
        int expectedModifiers;
    };
    const Case cases[] = {
        {BoxKey::copy, "alt", Qt::Key_C, Qt::ControlModifier},
        {BoxKey::selectAll, "shift", Qt::Key_A, Qt::ControlModifier},
        {BoxKey::paste, "super", Qt::Key_V, Qt::ControlModifier},
        {BoxKey::paste, "ctrl", Qt::Key_V, Qt::ControlModifier},
        {BoxKey::rightArrow, "ctrl", Qt::Key_Right, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " held");
        ASSERT_TRUE(rig::xdotool({QStringLiteral("keydown"), QString::fromLatin1(c.held)}));
        const qsizetype before = pressesIn(log).size();

        const auto events = stroker.events(c.key);
        ASSERT_TRUE(events);
        ASSERT_TRUE(stroker.post({c.key}));
        // The held modifier is let go first; then the stroke, every event noted.
        EXPECT_FALSE(events->first().down);
        EXPECT_EQ(ledger.pending(), events->size());

        QList<Press> presses;
        ASSERT_TRUE(rig::waitUntil([&] {
            presses = pressesIn(log).mid(before);
            return std::any_of(presses.cbegin(), presses.cend(), [&](const Press& p) { return p.key == c.expectedKey; });
        }, 5000));
        for (const Press& press : presses) {
            if (press.key == c.expectedKey) {
                EXPECT_EQ(press.modifiers, c.expectedModifiers);
            }
        }

        // The key monitor claims each event once, in any order.
        for (const KeyChord::Event& event : *events)
            EXPECT_TRUE(ledger.claim(event.key, event.down));
        EXPECT_FALSE(ledger.claim(events->last().key, events->last().down));
        EXPECT_EQ(ledger.pending(), 0);

        rig::xdotool({QStringLiteral("keyup"), QString::fromLatin1(c.held)});
        // Nothing stays down: the next stroke needs no releases.
        EXPECT_EQ(stroker.events(BoxKey::rightArrow)->size(), 2);
    }
}

TEST(XTestKeyStroker, NothingIsPostedWhileATerminalsWindowIsInFront)
{
    // Whatever route asks for it, a Control chord in a terminal is an interrupt or a key of its shell.
    ASSERT_TRUE(rig::inSession()) << "run through scripts/xsession-rig (ctest does)";
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("keys.log"));
    auto window = rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_key_log_fixture"),
                                  {QStringLiteral("--log"), log});
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->activate());

    const auto display = X11Display::open();
    const FrontApplication front(display.get());
    const std::optional<QString> ownClass = front.windowClass();
    ASSERT_TRUE(ownClass);
    SyntheticKeyLedger ledger;
    XTestKeyStroker stroker(display.get(), &ledger, nullptr, &front);

    struct Case {
        QString windowClass;
        BoxKey key;
        bool posted;
        int expectedKey;
    };
    const Case cases[] = {
        {QStringLiteral("XTerm"), BoxKey::copy, false, Qt::Key_C},
        {QStringLiteral("konsole"), BoxKey::selectAll, false, Qt::Key_A},
        {QStringLiteral("URxvt"), BoxKey::paste, false, Qt::Key_V},
        {QStringLiteral("Alacritty"), BoxKey::rightArrow, false, Qt::Key_Right},
        {*ownClass, BoxKey::copy, true, Qt::Key_C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowClass.toStdString());
        ASSERT_TRUE(rig::xdotool({QStringLiteral("set_window"), QStringLiteral("--class"), c.windowClass,
                                  window->window()}));
        ASSERT_EQ(front.windowClass(), c.windowClass);
        const qsizetype before = pressesIn(log).size();

        EXPECT_EQ(stroker.post({c.key}), c.posted);
        if (!c.posted) {
            EXPECT_EQ(ledger.pending(), 0);
            continue;
        }
        EXPECT_GT(ledger.pending(), 0);
        EXPECT_TRUE(rig::waitUntil([&] {
            const QList<Press> presses = pressesIn(log).mid(before);
            return std::any_of(presses.cbegin(), presses.cend(), [&](const Press& p) { return p.key == c.expectedKey; });
        }, 5000));
    }
    // The window saw no key of the refused strokes: only the last case's arrived.
    for (const Press& press : pressesIn(log))
        EXPECT_TRUE(press.key == Qt::Key_C || press.key == Qt::Key_Control) << std::hex << press.key;
}

TEST(XTestKeyStroker, NothingIsPostedWithoutADisplay)
{
    SyntheticKeyLedger ledger;
    XTestKeyStroker stroker(nullptr, &ledger);
    EXPECT_FALSE(stroker.post({BoxKey::paste}));
    EXPECT_EQ(ledger.pending(), 0);
}

TEST(SyntheticKeyLedger, ClaimsEachNotedEventOnceAndForgetsUnclaimedOnes)
{
    qint64 now = 0;
    SyntheticKeyLedger ledger([&] { return now; });
    // Alt let go, then Control+C.
    ledger.noted(64, false);
    for (auto [key, down] : {std::pair{37, true}, {54, true}, {54, false}, {37, false}})
        ledger.noted(quint8(key), down);

    // The release of Alt was dropped by the server and never seen; the rest come in order.
    EXPECT_TRUE(ledger.claim(37, true));
    EXPECT_TRUE(ledger.claim(54, true));
    // The user's own C at the same moment: the direction differs, so it is not ours.
    EXPECT_FALSE(ledger.claim(54, true));
    EXPECT_TRUE(ledger.claim(54, false));
    EXPECT_EQ(ledger.pending(), 2);

    // Past the lifetime an unclaimed note is gone: a later real release of the key is the user's.
    now += SyntheticKeyLedger::lifetimeMs + 1;
    EXPECT_EQ(ledger.pending(), 0);
    EXPECT_FALSE(ledger.claim(37, false));
}
