/*
 * Follows the clipboard route from choosing an application to reading its text. pasteReader looks
 * the process up among the running applications, asks prefersPaste whether its identifier or an
 * Electron folder puts it on the route, and then lets captureFocus fetch the focused element and
 * its range. The reader it builds works on that captured focus and returns text together with a
 * target for pasting back. Fakes stand in for the focus system and the application list, and they
 * count reads and pauses, so the tests check what was touched as well as what came out.
 */
#include "capture/ClipboardPasteTarget.h"
#include "capture/ElectronApps.h"
#include "capture/ElectronBoxTarget.h"
#include "capture/LiveSelectionReader.h"
#include "fakes/AwaitResult.h"
#include "fakes/FakeFocusSystem.h"
#include "fakes/FakePasteFocus.h"
#include "fakes/FakeRunningApplications.h"
#include "support/PastePrinters.h"
#include "support/PasteRig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mendra;
using namespace mendra::fakes;

namespace {

// The fake focus system's default front process has to be this number too, since several tests
// capture successfully without setting a front.
constexpr qint32 pid = 4242;
const TextSpan selection{6, 3};

// Turns a success into an empty optional, so that one table column can describe both outcomes.
std::optional<SelectionReadError> errorOf(const ElectronApps::FocusCapture& result)
{
    return result ? std::nullopt : std::optional(result.error());
}

// A folder laid out as `paths` says: names ending in "/" are folders, the others empty files.
std::unique_ptr<QTemporaryDir> folderWith(const QStringList& paths)
{
    // Returned by pointer because the folder lasts only as long as this object: QTemporaryDir
    // deletes it on destruction.
    auto dir = std::make_unique<QTemporaryDir>();
    for (const QString& path : paths) {
        const QString full = dir->filePath(path);
        if (path.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(full);
        } else {
            // QFile does not create missing parent folders, so they are made first.
            QDir().mkpath(QFileInfo(full).path());
            QFile file(full);
            // Opening for writing is enough to create the empty file.
            file.open(QIODevice::WriteOnly);
        }
    }
    return dir;
}

} // namespace

TEST(ElectronApps, ChoosesTheClipboardRouteByIdentifierThenByFramework)
{
    // The cases fix the order of the rules. Without an identifier the answer is no, even with
    // Electron. A line-copy prefix comes next and beats both the framework and alsoPaste. After
    // that an exact name in the paste set or an Electron framework is enough. Case matters: "code"
    // does not match the prefix "Code", so its Electron flag decides and the answer is yes.
    struct Case {
        const char* name;
        std::optional<QString> bundleID;
        bool electron;
        bool paste;
        // Extra names accepted for this call in addition to the built-in paste set; empty unless a
        // case fills it.
        QSet<QString> alsoPaste = {};
    };
    const Case cases[] = {
        {"no identifier, even with Electron", std::nullopt, true, false},
        {"a JetBrains IDE that bundles Electron", "com.jetbrains.intellij", true, false},
        {"a JetBrains IDE on Linux", "jetbrains-pycharm", true, false},
        {"VS Code", "com.microsoft.VSCode", true, false},
        {"VS Code on Linux", "Code", true, false},
        {"VSCodium", "VSCodium", true, false},
        {"Sublime Text on Linux", "Sublime_text", true, false},
        {"the fourth line-copy editor", "com.todesktop.230313mzl4w4u92", true, false},
        {"the fourth line-copy editor on Linux", "Cursor", true, false},
        {"Slack by its identifier alone", "com.tinyspeck.slackmacgap", false, true},
        {"Slack on Linux", "Slack", false, true},
        {"Discord", "com.hnc.Discord", false, true},
        {"Discord on Linux", "discord", false, true},
        {"Notion", "notion.id", false, true},
        {"Notion on Linux", "Notion", false, true},
        {"Teams", "com.microsoft.teams2", false, true},
        {"Teams on Linux", "teams-for-linux", false, true},
        {"Teams preview on Linux", "Microsoft Teams - Preview", false, true},
        {"the paste set matches exactly", "slack", false, false},
        {"the paste set matches no prefix", "Slack2", false, false},
        {"prefixes are case-sensitive", "code", true, true},
        {"another Electron application", "com.example.chat", true, true},
        {"another application", "org.gnome.TextEditor", false, false},
        {"Chromium", "Chromium", false, true},
        {"Chromium started as its own binary", "Chromium-browser", false, true},
        {"Chrome", "Google-chrome", false, true},
        {"Brave", "Brave-browser", false, true},
        {"Edge", "Microsoft-edge", false, true},
        {"Vivaldi", "Vivaldi-stable", false, true},
        {"a browser not built on Chromium", "firefox", false, false},
        {"a stand-in name", "org.example.Chat", false, true, {QStringLiteral("org.example.Chat")}},
        {"a stand-in name never beats a line-copy prefix", "jetbrains-idea", false, false,
         {QStringLiteral("jetbrains-idea")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ElectronApps::prefersPaste(c.bundleID, c.electron, c.alsoPaste), c.paste);
    }
}

TEST(ElectronApps, TheLiveReadersLineCopyEditorsAreLineCopyPrefixesToo)
{
    // The check runs one way only: the prefixes must cover the live reader's list but may hold
    // more.
    for (const QString& bundle : LiveSelectionReader::lineCopyBundles())
        EXPECT_TRUE(ElectronApps::lineCopyPrefixes().contains(bundle)) << bundle.toStdString();
    // This identifier is the difference between the two lists: a prefix here, but no line-copy
    // bundle for the live reader.
    EXPECT_FALSE(LiveSelectionReader::lineCopyBundles().contains(QStringLiteral("com.todesktop.230313mzl4w4u92")));
    // Compares order as well as content, so the first three entries have to stay aligned in both
    // lists.
    EXPECT_EQ(ElectronApps::lineCopyPrefixes().mid(0, 3), LiveSelectionReader::lineCopyBundles().mid(0, 3));
}

TEST(ElectronApps, FindsAPackagedElectronApplicationNextToItsExecutable)
{
    struct Case {
        const char* name;
        QStringList tree;
        bool electron;
    };
    // The trailing slash decides what folderWith creates: "resources/app/" is a folder and counts
    // even when empty, while "resources/app" is a file and does not.
    const Case cases[] = {
        {"an app.asar archive", {"resources/app.asar", "chrome_100_percent.pak"}, true},
        {"an unpacked app folder", {"resources/app/package.json"}, true},
        {"an empty app folder", {"resources/app/"}, true},
        {"an app file is no app folder", {"resources/app"}, false},
        {"resources of another kind", {"resources/data.pak", "resources/en-US.pak"}, false},
        {"app.asar beside the executable, not in resources", {"app.asar"}, false},
        {"an empty folder", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = folderWith(c.tree);
        // Stops here if no temporary folder could be made; otherwise the cases that expect false
        // would pass for the wrong reason.
        ASSERT_TRUE(dir->isValid());
        EXPECT_EQ(ElectronApps::hasElectronFramework(dir->path()), c.electron);
    }
    EXPECT_FALSE(ElectronApps::hasElectronFramework(std::nullopt));
    EXPECT_FALSE(ElectronApps::hasElectronFramework(QString()));
    const auto gone = folderWith({"resources/app.asar"});
    const QString path = gone->path();
    // Removes the folder after its path was copied, to test a path that was valid once but no
    // longer exists.
    gone->remove();
    EXPECT_FALSE(ElectronApps::hasElectronFramework(path));
}

TEST(ElectronApps, CaptureChecksTheFrontProcessBeforeAndAfter)
{
    struct Case {
        const char* name;
        // Answers with the front process for the nth time it is asked, counting from 1.
        std::function<std::optional<qint32>(int)> front;
        std::optional<SelectionReadError> error;
        int focusReads;
    };
    // Gives a different answer at read n only. With n = 2 the check before the focus read passes
    // and the one after it does not, which is why those cases expect one focus read.
    const auto at = [](int n, std::optional<qint32> answer) {
        return [=](int read) { return read == n ? answer : std::optional<qint32>(pid); };
    };
    const Case cases[] = {
        {"no application in front", [](int) { return std::nullopt; }, SelectionReadError::cannotReadField, 0},
        {"another application in front", [](int) { return 7; }, SelectionReadError::focusMoved, 0},
        {"another application came to the front after the read", at(2, 7), SelectionReadError::focusMoved, 1},
        {"the front went away after the read", at(2, std::nullopt), SelectionReadError::cannotReadField, 1},
        {"the process stayed in front", [](int) { return pid; }, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFocusSystem system;
        system.frontScript = c.front;
        system.element = std::make_shared<FakePasteFocus>();
        system.range = selection;
        const auto captured = ElectronApps::captureFocus(pid, system);
        EXPECT_EQ(errorOf(captured), c.error);
        EXPECT_EQ(int(system.focusPids.size()), c.focusReads);
        EXPECT_TRUE(system.enabledPids.empty()); // a range was there: nothing to switch on
        EXPECT_TRUE(system.pauses.empty());
        if (captured) {
            // The pair exists only on success, so it is compared only then.
            EXPECT_EQ(captured->first, system.element);
            EXPECT_EQ(captured->second, selection);
        }
    }
}

TEST(ElectronApps, CaptureWaitsForTheRangeOnlyWhenItJustSwitchedAccessibilityOn)
{
    // Two separate elements, so that the result shows which of the reads it came from.
    const auto first = std::make_shared<FakePasteFocus>();
    const auto later = std::make_shared<FakePasteFocus>();
    // The element is there at once; its range shows up from the `n`th read on (never when 0).
    const auto rangeFrom = [&](int n) {
        // Reads count from 1. With n = 4, the first read gives first and no range, the next two
        // give later and no range, and the fourth gives later with the selection.
        return [=](int read) -> FakeFocusSystem::FocusPair {
            if (n > 0 && read >= n)
                return {later, selection};
            return {read == 1 ? first : later, std::nullopt};
        };
    };

    {
        SCOPED_TRACE("already switched on: no pause, no range");
        FakeFocusSystem system;
        // A second read would find the range, so the missing range below proves that there was
        // only one.
        system.focusScript = rangeFrom(2);
        const auto captured = ElectronApps::captureFocus(pid, system);
        ASSERT_TRUE(captured);
        // The process is asked for accessibility because the range was missing, but nothing was
        // newly switched on, so there is nothing to wait for.
        EXPECT_EQ(system.enabledPids, std::vector<qint32>{pid});
        EXPECT_TRUE(system.pauses.empty());
        EXPECT_EQ(captured->first, first);
        EXPECT_EQ(captured->second, std::nullopt);
    }
    {
        SCOPED_TRACE("the range shows up after the third pause");
        FakeFocusSystem system;
        // Makes the fake report that this call turned accessibility on, which is what allows the
        // pauses.
        system.switchedOn = true;
        system.focusScript = rangeFrom(4);
        const auto captured = ElectronApps::captureFocus(pid, system);
        ASSERT_TRUE(captured);
        // Reads one to three have no range and each is followed by a pause of 50; the fourth read
        // ends the waiting.
        EXPECT_EQ(system.pauses, (std::vector<int>{50, 50, 50}));
        EXPECT_EQ(captured->first, later);
        EXPECT_EQ(captured->second, selection);
        EXPECT_EQ(system.frontReads, 5); // before, after each pause, and at the end
    }
    {
        SCOPED_TRACE("six pauses without a range");
        FakeFocusSystem system;
        system.switchedOn = true;
        system.focusScript = rangeFrom(0);
        const auto captured = ElectronApps::captureFocus(pid, system);
        ASSERT_TRUE(captured);
        EXPECT_EQ(system.pauses, std::vector<int>(6, 50));
        // One read up front and one after each of the six pauses. Running out of pauses is no
        // error: the capture succeeds without a range.
        EXPECT_EQ(system.focusPids.size(), 7u);
        EXPECT_EQ(captured->first, later); // the latest read counts
        EXPECT_EQ(captured->second, std::nullopt);
    }
    {
        SCOPED_TRACE("the user switches applications during the pauses");
        FakeFocusSystem system;
        system.switchedOn = true;
        system.focusScript = rangeFrom(0);
        // Read 1 comes before the focus read and reads 2 and 3 follow the first two pauses. The
        // change is therefore noticed after the second pause, and the remaining four are not
        // waited out.
        system.frontScript = [](int read) { return read >= 3 ? std::optional<qint32>(7) : pid; };
        EXPECT_EQ(errorOf(ElectronApps::captureFocus(pid, system)), SelectionReadError::focusMoved);
        EXPECT_EQ(system.pauses.size(), 2u);
    }
}

// Sets up a process on the paste route, in front, with a selection in its focused field. Each test
// changes one part of this before or after building the reader.
class PasteReaderTest : public ::testing::Test {
protected:
    PasteReaderTest()
    {
        // The system and the paste rig share one field, so what is captured and what is later read
        // or pasted into are the same object.
        system->element = rig.field;
        system->range = selection;
        apps.bringToFront({pid, QStringLiteral("Slack"), QStringLiteral("/usr/lib/slack")});
    }

    // Has three outcomes: an error when the capture fails, a success holding null when the process
    // is not on the route, and a success holding a reader. Tests check for success before they
    // look at the value.
    ElectronApps::PasteReaderResult pasteReader()
    {
        return ElectronApps::pasteReader(pid, apps, {system, rig.store, rig.keys, rig.sleeper}, rig.log());
    }
    SelectionRead read(SelectionReader& reader) { return awaitResult(reader.readSelection()); }

    // The selection starts at 6 and covers 3 characters, which is "teh".
    PasteRig rig{QStringLiteral("I saw teh cat"), selection};
    std::shared_ptr<FakeFocusSystem> system = std::make_shared<FakeFocusSystem>();
    FakeRunningApplications apps;
};

TEST_F(PasteReaderTest, GivesNoReaderToAProcessThatIsGoneOrNotOnTheRoute)
{
    apps.running.clear();
    auto gone = pasteReader();
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone.value(), nullptr);

    apps.bringToFront({pid, QStringLiteral("org.gnome.TextEditor"), QStringLiteral("/usr/bin")});
    auto other = pasteReader();
    ASSERT_TRUE(other);
    EXPECT_EQ(other.value(), nullptr);
    // The route is decided before the focus is captured, so an application that is not on it costs
    // no focus access.
    EXPECT_EQ(system->frontReads, 0); // nothing of the focus was touched

    // Kept in a variable so that the folder still exists when pasteReader looks into it. The
    // identifier is in no list, so the framework alone puts this process on the route.
    const auto electron = folderWith({"resources/app.asar"});
    apps.bringToFront({pid, QStringLiteral("SomeChat"), electron->path()});
    auto chat = pasteReader();
    ASSERT_TRUE(chat);
    EXPECT_NE(chat.value(), nullptr);
}

TEST_F(PasteReaderTest, PassesOnTheCapturesErrors)
{
    // The process is on the route, so pasteReader gets as far as the capture, and the capture's
    // error comes out unchanged instead of a null reader.
    system->front = 7;
    auto moved = pasteReader();
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.error(), SelectionReadError::focusMoved);
    system->front = std::nullopt;
    auto none = pasteReader();
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), SelectionReadError::cannotReadField);
}

TEST_F(PasteReaderTest, ReadsTheFocusCapturedOnceAndPastesBackIntoIt)
{
    auto built = pasteReader();
    ASSERT_TRUE(built && built.value());
    const std::shared_ptr<PasteSelectionReader> reader = built.value();
    EXPECT_EQ(reader->timing, PasteTiming{});

    // The focus is not read again: a caret seen now would have read the whole box.
    system->range = TextSpan{3, 0};
    const SelectionRead result = read(*reader);
    ASSERT_TRUE(result && result.value());
    EXPECT_EQ(result.value()->text, "teh");
    ASSERT_TRUE(result.value()->paste);
    // A borrowed pointer into the result, which has to stay alive while target is used.
    const auto* target = dynamic_cast<ClipboardPasteTarget*>(result.value()->paste.get());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->focus(), rig.field);
    // Still the single focus read from building the reader.
    EXPECT_EQ(system->focusPids.size(), 1u);
    // Reading goes through the clipboard, so the user's own content has to be back once the read
    // is done.
    EXPECT_TRUE(rig.holdsUsersClipboard());

    // Its process focus follows the system's front process.
    ASSERT_TRUE(reader->processFocus);
    EXPECT_EQ(reader->processFocus->focusCheck(), FocusCheck::same);
    // The reader shares this system object, so a change made after it was built shows up in its
    // next focus check.
    system->front = 7;
    EXPECT_EQ(reader->processFocus->focusCheck(), FocusCheck::moved);
}

TEST_F(PasteReaderTest, ACaretInABoxFieldReadsTheWholeBox)
{
    // A length of 0 is a caret. The field and the captured range are both set so that they agree.
    rig.field->selection = {3, 0};
    system->range = TextSpan{3, 0};
    auto built = pasteReader();
    ASSERT_TRUE(built && built.value());
    const SelectionRead whole = read(*built.value());
    ASSERT_TRUE(whole && whole.value());
    EXPECT_EQ(whole.value()->text, "I saw teh cat");
    // A whole-box read fills boxPaste and leaves paste empty, so the two kinds of target are not
    // offered together.
    EXPECT_NE(dynamic_cast<ElectronBoxTarget*>(whole.value()->boxPaste.get()), nullptr);
    EXPECT_FALSE(whole.value()->paste);

    // A focused element that is no box field has no whole box to read: nothing, and nothing pressed.
    rig.keys->posted.clear();
    system->element = std::make_shared<FakePasteFocus>();
    auto plain = pasteReader();
    ASSERT_TRUE(plain && plain.value());
    const SelectionRead nothing = read(*plain.value());
    ASSERT_TRUE(nothing);
    // Success with no selection, which is different from an error: the read worked but there was
    // nothing to take.
    EXPECT_EQ(nothing.value(), std::nullopt);
    EXPECT_TRUE(rig.keys->posted.empty());
}
