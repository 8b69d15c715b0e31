// The desktop's selected-text reader against real programs in the rig: mousepad (a GTK editor with a menu bar),
// the Qt window (no menu bar) and the GTK window. The text holds an emoji before the selection, so a selection
// read in the toolkit's offsets and not turned into UTF-16 shows. Each copy must leave the user's clipboard as
// it was, type for type and byte for byte.
#include "e2e/LinuxReading.h"

#include "support/QtPrinters.h"
#include "support/RigApps.h"
#include "support/RigClipboard.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mendra;
using e2e::Toolkit;
using Strategy = SelectedTextStrategy;

namespace {

const QString boxText = QStringLiteral("Ths is a tst \U0001F600 of teh box.");
// The text before the emoji fills units 0 to 12, the emoji takes 13 and 14, and the space, o and f
// take 15 to 17. In code points the same selection is {13, 4}; used unconverted, that pair would
// lose the f.
const TextSpan emojiOf{13, 5}; // "😀 of" in UTF-16 units
const QString emojiOfText = QStringLiteral("\U0001F600 of");

class SelectedTextOnDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig::accessibilityUp())
            GTEST_FAIL() << "run through scripts/xsession-rig (ctest does)";
        ASSERT_TRUE(reading.desktop.clipboard);
    }

    // The app in front with `span` selected in its focused box.
    e2e::RigTextApps::Opened openSelected(Toolkit toolkit, const char* focus, TextSpan span)
    {
        auto opened = apps.open(toolkit, QString::fromLatin1(focus), boxText);
        // The field comes back null both when no box was found and when the selection did not show
        // within 5 seconds, so callers check app and field together. Reading the range back keeps
        // a test from racing the program's own handling of it.
        if (opened.field && !(opened.field->setSelectedRange(span)
                              && rig::waitUntil([&] { return opened.field->selectedRange() == span; }, 5000)))
            opened.field = nullptr;
        return opened;
    }

    QString file(const QString& name, const QByteArray& bytes) { return rig::writeFile(files, name, bytes); }

    // What another client reads of the clipboard, target by target.
    QMap<QString, QByteArray> clipboardAsOthersSeeIt()
    {
        QMap<QString, QByteArray> seen;
        // Target names come through the desktop's own adapter, the bytes through xclip. A target
        // xclip cannot read stays in the map under a placeholder, so its name is still compared;
        // with no targets the map is empty.
        for (const QString& target : reading.desktop.clipboard->targets().value_or(QStringList()))
            seen.insert(target, rig::xclipRead(target).value_or("unreadable"));
        return seen;
    }

    e2e::LinuxReading reading;
    // Refers into reading, and apps keeps this reference in turn, so the three must stay in this
    // order.
    e2e::LinuxDesktop& desktop = reading.adapters();
    e2e::RigTextApps apps{desktop};
    QTemporaryDir files;
};

} // namespace

TEST_F(SelectedTextOnDesktop, AccessibilityReadsTheSelectionWhateverTheToolkitCountsIn)
{
    const struct {
        Toolkit toolkit;
        const char* focus;
    } cases[] = {{Toolkit::mousepad, ""}, {Toolkit::gtk, "title"}, {Toolkit::gtk, "notes"}, {Toolkit::qt, "title"},
                 {Toolkit::qt, "notes"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(e2e::nameOf(c.toolkit)) + " " + c.focus);
        auto [app, field] = openSelected(c.toolkit, c.focus, emojiOf);
        ASSERT_TRUE(app && field);
        const SelectedTextRead read = reading.read(Strategy::accessibility);
        ASSERT_TRUE(read) << qPrintable(read.error().description());
        EXPECT_EQ(read.value(), emojiOfText);

        // A caret alone is no selection.
        ASSERT_TRUE(field->setSelectedRange({3, 0}));
        // Without this wait the next read could still meet the five selected units. Having no
        // selection is then a successful read with an empty optional, not an error.
        ASSERT_TRUE(rig::waitUntil([&] { return field->selectedRange() == TextSpan{3, 0}; }, 5000));
        const SelectedTextRead caret = reading.read(Strategy::accessibility);
        ASSERT_TRUE(caret);
        EXPECT_EQ(caret.value(), std::nullopt);
    }
}

TEST_F(SelectedTextOnDesktop, CopiesReadTheSelectionAndPutTheUsersClipboardBackByteForByte)
{
    auto [app, field] = openSelected(Toolkit::mousepad, "", emojiOf);
    ASSERT_TRUE(app && field);
    const QString textPath = file(QStringLiteral("user.txt"), QByteArray("The user's own text \xc3\xa9"));
    const QString imagePath = QStringLiteral(MENDRA_FIXTURES_DIR "/../../resources/Icons/MenuBarTemplate.png");

    const struct {
        const char* name;
        // A call rather than a value, so that the clipboard is filled afresh for each strategy.
        // The owner it returns lives until the round ends; the xclip entry returns null, which
        // also marks the round without an image.
        std::function<std::unique_ptr<rig::ClipboardOwner>()> set;
    } clipboards[] = {
        {"an application with text and an image",
         [&] {
             auto owner = rig::ClipboardOwner::start(
                 {{QStringLiteral("text/plain"), textPath}, {QStringLiteral("image/png"), imagePath}});
             // EXPECT, because ASSERT does a bare return on failure and does not compile in a
             // lambda that returns a value.
             EXPECT_TRUE(owner);
             return owner;
         }},
        {"xclip with text",
         [&] {
             EXPECT_TRUE(rig::xclipWrite("copied earlier with xclip"));
             return nullptr;
         }},
    };
    for (const Strategy strategy : {Strategy::menuCopy, Strategy::copyKey}) {
        for (const auto& clipboard : clipboards) {
            SCOPED_TRACE(std::string(strategy == Strategy::menuCopy ? "menu copy, " : "copy key, ") + clipboard.name);
            const auto owner = clipboard.set();
            ASSERT_TRUE(rig::waitUntil([&] { return !clipboardAsOthersSeeIt().isEmpty(); }));
            const QMap<QString, QByteArray> before = clipboardAsOthersSeeIt();
            // The wait above is also met by what the previous round left behind. The two sources
            // take turns, so image/png being there exactly when there is an owner shows that this
            // round's content has taken over.
            ASSERT_EQ(before.contains(QStringLiteral("image/png")), owner != nullptr);
            ASSERT_TRUE(app->activate());

            const SelectedTextRead read = reading.read(strategy);
            ASSERT_TRUE(read) << qPrintable(read.error().description());
            EXPECT_EQ(read.value(), emojiOfText);
            EXPECT_EQ(clipboardAsOthersSeeIt(), before);
            EXPECT_EQ(field->selectedRange(), emojiOf); // copying leaves the selection as it was
        }
    }
}

TEST_F(SelectedTextOnDesktop, NothingSelectedCopiesNothing)
{
    auto [app, field] = openSelected(Toolkit::mousepad, "", {4, 0});
    ASSERT_TRUE(app && field);
    ASSERT_TRUE(rig::xclipWrite("the user's"));
    ASSERT_TRUE(rig::waitUntil([] { return rig::xclipRead(QStringLiteral("UTF8_STRING")) == "the user's"; }));
    // Taken once the xclip write is visible, so that write is not counted. The text comparison at
    // the end would also pass after a copy followed by a restore; the unchanged count rules that
    // out.
    const qint64 count = reading.desktop.store->changeCount();

    // The menu's Copy is disabled, so there is nothing to click; the key copies nothing.
    for (const Strategy strategy : {Strategy::menuCopy, Strategy::copyKey}) {
        const SelectedTextRead read = reading.read(strategy);
        ASSERT_TRUE(read) << qPrintable(read.error().description());
        EXPECT_EQ(read.value(), std::nullopt);
    }
    EXPECT_EQ(rig::xclipRead(QStringLiteral("UTF8_STRING")), "the user's");
    // The menu was never clicked; the key copied nothing, so the clipboard was never written.
    EXPECT_EQ(reading.desktop.store->changeCount(), count);
}

TEST_F(SelectedTextOnDesktop, WithoutAMenuBarTheCopyKeyGivesTheText)
{
    auto [app, field] = openSelected(Toolkit::qt, "notes", emojiOf);
    ASSERT_TRUE(app && field);
    ASSERT_TRUE(rig::xclipWrite("the user's"));
    ASSERT_TRUE(rig::waitUntil([] { return rig::xclipRead(QStringLiteral("UTF8_STRING")) == "the user's"; }));

    // Shows that the menu route alone succeeds with no text here, so the text from the list below
    // must come from the copy key, reached after the menu's empty result.
    EXPECT_EQ(reading.read(Strategy::menuCopy).value(), std::nullopt);
    const SelectedTextRead read = reading.read(QList<Strategy>{Strategy::menuCopy, Strategy::copyKey});
    ASSERT_TRUE(read) << qPrintable(read.error().description());
    EXPECT_EQ(read.value(), emojiOfText);
    EXPECT_EQ(rig::xclipRead(QStringLiteral("UTF8_STRING")), "the user's");
}

TEST_F(SelectedTextOnDesktop, PasswordBoxGivesNoText)
{
    auto [app, field] = apps.open(Toolkit::gtk, QStringLiteral("password"), boxText);
    ASSERT_TRUE(app && field);
    ASSERT_TRUE(rig::xdotool({QStringLiteral("type"), QStringLiteral("hunter2")}));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+a")}));
    // Makes sure something is selected before the read, so the empty result is not just that of a
    // bare caret. A range the box does not report counts as length 0 and keeps the wait going.
    ASSERT_TRUE(rig::waitUntil([&] { return field->selectedRange().value_or(TextSpan{}).length > 0; }, 5000));
    const SelectedTextRead read = reading.read(Strategy::accessibility);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.value(), std::nullopt);
}

TEST_F(SelectedTextOnDesktop, AccessibilitySwitchedOffIsTheMissingPermission)
{
    auto [app, field] = openSelected(Toolkit::mousepad, "", emojiOf);
    ASSERT_TRUE(app && field);
    // Only now, since opening the app and finding its focused box go over the accessibility bus
    // themselves.
    ASSERT_TRUE(desktop.bus.setEnabled(false));
    struct SwitchBackOn {
        const AccessibilityBus& bus;
        // A failed ASSERT leaves the test body at once; the destructor still runs then, so the
        // switch is put back on every way out.
        ~SwitchBackOn() { bus.setEnabled(true); }
    } on{desktop.bus};

    // The menu copy is refused with the same error as the direct read, whereas a missing menu bar
    // only gives an empty result.
    for (const Strategy strategy : {Strategy::accessibility, Strategy::menuCopy}) {
        const SelectedTextRead read = reading.read(strategy);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), SelectedTextError::accessibilityPermissionMissing());
    }
}
