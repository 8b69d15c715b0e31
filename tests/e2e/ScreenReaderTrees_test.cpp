// What a screen reader finds in the running program's windows, walked node by node through the accessibility bus
// by an independent client: every picture is one element with one label and nothing readable inside, every
// control and text box has a name, the texts that say something are read, and the fix-level slider carries the level's title and goes from level to level with the
// keyboard. Setup is walked as a person goes through it: the move step, the permission step while accessibility
// is still off, the shortcut step once it is on, try it, and done; then Home, then Settings.
#include "accessibility/AccessibilityBus.h"
#include "install/SystemInstallPlaces.h"

#include "home/CorrectionsCard.h"
#include "home/HomeView.h"
#include "home/TryItCard.h"
#include "home/TryItCardModel.h"
#include "home/WordsCardModel.h"
#include "settings/DictionaryEditorModel.h"
#include "setup/BreadcrumbRow.h"
#include "setup/DoneHeal.h"
#include "setup/FixDemoScene.h"
#include "setup/MoveIllustration.h"
#include "setup/SettingsRowIllustration.h"
#include "setup/SetupCopy.h"
#include "setup/SlackMock.h"
#include "support/JsonFilePreferenceStore.h"
#include "support/ProgramPlaces.h"
#include "support/QtPrinters.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"
#include "support/ScopedEnv.h"
#include "triggers/Trigger.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

// Last: Xlib's macros would spoil the headers above.
#include "X11TestRig.h"

using namespace mendra;
using mendra::testsupport::ScopedEnv;
using rig::RunningProgram;

namespace {

// Roles a screen reader reads as one element, by its label: whatever they hold is not read again.
const QStringList wholeRoles{QStringLiteral("image"), QStringLiteral("animation"), QStringLiteral("label")};
// Roles read by their name: without one a screen reader says only what kind of thing it is.
const QStringList namedRoles{QStringLiteral("image"),        QStringLiteral("animation"), QStringLiteral("label"),
                             QStringLiteral("check box"),    QStringLiteral("push button"),
                             QStringLiteral("toggle button"), QStringLiteral("radio button"),
                             QStringLiteral("slider"),       QStringLiteral("link"),      QStringLiteral("heading"),
                             QStringLiteral("combo box"),    QStringLiteral("list item"),
                             // an editable text box
                             QStringLiteral("text"),         QStringLiteral("entry")};

// Every node that shows, and what it holds; what is hidden is not read.
void walk(const QJsonArray& nodes, const std::function<void(const QJsonObject&)>& visit)
{
    for (const QJsonValue& value : nodes) {
        if (!value[QStringLiteral("showing")].toBool())
            continue;
        visit(value.toObject());
        walk(value[QStringLiteral("children")].toArray(), visit);
    }
}

QString describe(const QJsonObject& node)
{
    return node[QStringLiteral("role")].toString() + QStringLiteral(" \"") + node[QStringLiteral("name")].toString()
        + QStringLiteral("\"");
}

// What a screen reader would stumble over: a picture or a label with something readable inside, a control
// without a name.
QStringList faults(const QJsonArray& windows)
{
    QStringList found;
    walk(windows, [&](const QJsonObject& node) {
        const QString role = node[QStringLiteral("role")].toString();
        const QJsonArray inside = node[QStringLiteral("children")].toArray();
        if (wholeRoles.contains(role) && !inside.isEmpty()) {
            QStringList held;
            walk(inside, [&](const QJsonObject& child) { held.append(describe(child)); });
            found.append(describe(node) + QStringLiteral(" holds ") + held.join(QStringLiteral(", ")));
        }
        if (namedRoles.contains(role) && node[QStringLiteral("name")].toString().trimmed().isEmpty())
            found.append(QStringLiteral("an unnamed ") + role);
    });
    return found;
}

std::optional<QJsonObject> find(const QJsonArray& windows, const QString& role,
                                const std::function<bool(const QString&)>& named)
{
    std::optional<QJsonObject> found;
    walk(windows, [&](const QJsonObject& node) {
        if (!found && node[QStringLiteral("role")].toString() == role && named(node[QStringLiteral("name")].toString()))
            found = node;
    });
    return found;
}

std::optional<QJsonObject> find(const QJsonArray& windows, const QString& role, const QString& name)
{
    return find(windows, role, [&](const QString& n) { return n == name; });
}

// The program's windows once `ready` finds what it waits for in them (within 30 s); empty when it never did.
QJsonArray treeWhen(qint64 pid, const std::function<bool(const QJsonArray&)>& ready)
{
    QJsonArray tree;
    if (!rig::waitUntil([&] { return ready(tree = rig::accessibleTree(pid)); }, 30000))
        return {};
    return tree;
}

QString dump(qint64 pid)
{
    return QString::fromUtf8(QJsonDocument(rig::accessibleTree(pid)).toJson());
}

// The right Alt tap the rig's keyboard starts with, as setup words it.
QString keyLine()
{
    return SetupCopy::capitalised(TriggerSpec::rightOption().instruction(KeyboardKind::other));
}

class ScreenReaderTrees : public rig::RunningProgramTest {
protected:
    void SetUp() override
    {
        RunningProgramTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QFile::remove(JsonFilePreferenceStore::defaultPath());
    }
    void TearDown() override { AccessibilityBus(nullptr).setEnabled(true); }

    // Setup's step as the program logged it.
    bool reaches(RunningProgram& program, const char* step)
    {
        return program.waitForLog(QStringLiteral("setup: step ") + QLatin1String(step));
    }
};

} // namespace

TEST_F(ScreenReaderTrees, EverySetupStepReadsItsPicturesAsOneLabelledElementEach)
{
    {
        // Not installed: the move step.
        RunningProgram program;
        ASSERT_TRUE(program.start()) << qPrintable(program.log());
        ASSERT_TRUE(reaches(program, "move")) << qPrintable(program.log());
        const QJsonArray tree = treeWhen(program.pid(), [](const QJsonArray& t) {
            return find(t, QStringLiteral("image"), MoveIllustration::accessibilityLabel()).has_value();
        });
        ASSERT_FALSE(tree.isEmpty()) << qPrintable(dump(program.pid()));
        EXPECT_TRUE(find(tree, QStringLiteral("label"), Breadcrumb::accessibilityLabel(SetupStep::move)));
        EXPECT_EQ(faults(tree), QStringList()) << qPrintable(QJsonDocument(tree).toJson());
    }

    // Installed, with accessibility off: the permission step. The program's toolkit still serves the bus, as it
    // does for a person whose screen reader runs before the switch is on.
    QString whyNot;
    const auto installed = rig::ProgramPlaces::installedCopy(SystemInstallPlaces::current(), &whyNot);
    ASSERT_TRUE(installed) << qPrintable(whyNot);
    const ScopedEnv served("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    ASSERT_TRUE(AccessibilityBus(nullptr).setEnabled(false));
    RunningProgram program(installed->program);
    ASSERT_TRUE(program.start()) << qPrintable(program.log());
    ASSERT_TRUE(reaches(program, "permission")) << qPrintable(program.log());
    QJsonArray tree = treeWhen(program.pid(), [](const QJsonArray& t) {
        return find(t, QStringLiteral("animation"), FixDemoScene::accessibilityLabel(keyLine())).has_value();
    });
    ASSERT_FALSE(tree.isEmpty()) << qPrintable(dump(program.pid()));
    EXPECT_TRUE(find(tree, QStringLiteral("image"), SettingsRowIllustration::texts(DesktopAccessibility::place(
                                                         qEnvironmentVariable("XDG_CURRENT_DESKTOP")))
                                                         .label));
    EXPECT_TRUE(find(tree, QStringLiteral("label"), Breadcrumb::accessibilityLabel(SetupStep::permission)));
    EXPECT_FALSE(find(tree, QStringLiteral("check box"), [](const QString&) { return true; }))
        << "the pictured switch is no switch of the window";
    EXPECT_EQ(faults(tree), QStringList()) << qPrintable(QJsonDocument(tree).toJson());

    // Switched on: the shortcut step, its picture read as the instruction and the keys that suit the keyboard.
    ASSERT_TRUE(AccessibilityBus(nullptr).setEnabled(true));
    ASSERT_TRUE(reaches(program, "shortcut")) << qPrintable(program.log());
    tree = treeWhen(program.pid(), [](const QJsonArray& t) {
        return find(t, QStringLiteral("image"), [](const QString& name) {
                   return name.startsWith(keyLine() + QStringLiteral(". Good keys on this keyboard: "));
               }).has_value();
    });
    ASSERT_FALSE(tree.isEmpty()) << qPrintable(dump(program.pid()));
    EXPECT_TRUE(find(tree, QStringLiteral("label"), Breadcrumb::accessibilityLabel(SetupStep::shortcut)));
    EXPECT_EQ(faults(tree), QStringList()) << qPrintable(QJsonDocument(tree).toJson());

    // A tap of right Alt: try it, skipped from its button.
    e2e::XTestDriver keys;
    ASSERT_TRUE(keys.isOpen());
    keys.tap(e2e::Keys::rightAlt);
    ASSERT_TRUE(reaches(program, "tryIt")) << qPrintable(program.log());
    std::optional<rig::Control> skip;
    ASSERT_TRUE(rig::waitUntil([&] {
        return (skip = rig::findControl(program.pid(), QStringLiteral("push button"), SetupCopy::skipTry()))
            .has_value();
    })) << qPrintable(dump(program.pid()));
    tree = rig::accessibleTree(program.pid());
    EXPECT_TRUE(find(tree, QStringLiteral("label"), Breadcrumb::accessibilityLabel(SetupStep::tryIt)));
    EXPECT_TRUE(find(tree, QStringLiteral("text"), SlackMock::composerLabel())) << "the practice box goes by its name";
    EXPECT_EQ(faults(tree), QStringList()) << qPrintable(QJsonDocument(tree).toJson());

    ASSERT_TRUE(rig::clickAt(skip->rect.center()));
    ASSERT_TRUE(reaches(program, "done")) << qPrintable(program.log());
    tree = treeWhen(program.pid(), [](const QJsonArray& t) {
        return find(t, QStringLiteral("animation"), DoneHeal::accessibilityLabel(keyLine())).has_value();
    });
    ASSERT_FALSE(tree.isEmpty()) << qPrintable(dump(program.pid()));
    EXPECT_TRUE(find(tree, QStringLiteral("label"), Breadcrumb::accessibilityLabel(SetupStep::done)));
    EXPECT_EQ(faults(tree), QStringList()) << qPrintable(QJsonDocument(tree).toJson());
}

TEST_F(ScreenReaderTrees, HomeReadsItsFiguresStripAndCardsWithoutTheirInsides)
{
    RunningProgram program;
    ASSERT_TRUE(program.start({QStringLiteral("--show-home")})) << qPrintable(program.log());
    const QJsonArray tree = treeWhen(program.pid(), [](const QJsonArray& t) {
        return find(t, QStringLiteral("label"), QStringLiteral("0 fixes")).has_value();
    });
    ASSERT_FALSE(tree.isEmpty()) << qPrintable(dump(program.pid()));
    EXPECT_TRUE(find(tree, QStringLiteral("label"), QStringLiteral("0 words corrected")));
    EXPECT_TRUE(find(tree, QStringLiteral("label"), QStringLiteral("0 of the last 28 days had a fix")));
    // The boxes go by their visible labels; the cards' notes and the footer are read.
    EXPECT_TRUE(find(tree, QStringLiteral("text"), TryItCardModel::boxEyebrow()));
    EXPECT_TRUE(find(tree, QStringLiteral("text"), QStringLiteral("Add a word or name")));
    for (const QString& said : {CorrectionsCard::emptyText(false), WordsCardModel::emptyText(), HomeView::footer()})
        EXPECT_TRUE(find(tree, QStringLiteral("label"), said)) << qPrintable(said);
    EXPECT_TRUE(find(tree, QStringLiteral("label"), [](const QString& name) {
        return name.startsWith(TryItCard::linePrefix()) && name.contains(QStringLiteral("right Alt"));
    })) << "the try-it card says how to fix";
    EXPECT_EQ(faults(tree), QStringList()) << qPrintable(QJsonDocument(tree).toJson());
}

TEST_F(ScreenReaderTrees, SettingsReadsTheFixLevelsTitleAndTheKeyboardReachesEveryLevel)
{
    RunningProgram program;
    ASSERT_TRUE(program.start({}, {{QStringLiteral("MendraFirstPass"), 2}})) << qPrintable(program.log());
    QProcess open;
    open.start(RunningProgram::path(), {QStringLiteral("mendra://settings")});
    ASSERT_TRUE(open.waitForFinished(15000));
    ASSERT_TRUE(program.waitForLog(QStringLiteral("window: settings shown"))) << qPrintable(program.log());
    const auto slider = [&](const QJsonArray& t) {
        return find(t, QStringLiteral("slider"), QStringLiteral("First tap")).value_or(QJsonObject());
    };
    QJsonArray tree = treeWhen(program.pid(), [&](const QJsonArray& t) { return !slider(t).isEmpty(); });
    ASSERT_FALSE(tree.isEmpty()) << qPrintable(dump(program.pid()));
    EXPECT_EQ(faults(tree), QStringList()) << qPrintable(QJsonDocument(tree).toJson());
    EXPECT_EQ(slider(tree)[QStringLiteral("description")].toString(), QStringLiteral("Fix grammar too"));
    EXPECT_TRUE(find(tree, QStringLiteral("label"), [](const QString& name) {
        return name.startsWith(QStringLiteral("Example: Can you tell me where is the office? becomes "));
    })) << "the example reads as one sentence";
    EXPECT_TRUE(find(tree, QStringLiteral("text"), DictionaryEditorModel::fieldTitle()));
    EXPECT_TRUE(find(tree, QStringLiteral("label"), DictionaryEditorModel::emptyText()));
    EXPECT_TRUE(find(tree, QStringLiteral("label"), [](const QString& name) {
        return name.startsWith(QStringLiteral("The shortcut always works too."));
    })) << "a section's footer is read";

    // Tab reaches the slider.
    ASSERT_TRUE(rig::waitUntil(
        [&] {
            if (slider(rig::accessibleTree(program.pid()))[QStringLiteral("focused")].toBool())
                return true;
            rig::pressKeys({QStringLiteral("Tab")});
            return false;
        },
        30000))
        << qPrintable(dump(program.pid()));

    // Each key goes to its level, which the slider then reads out and the preference holds.
    const std::pair<const char*, int> steps[] = {{"Right", 3}, {"Home", 1}, {"End", 3}, {"Left", 2}};
    const QStringList titles{QStringLiteral("Fix typos, keep my style"), QStringLiteral("Fix grammar too"),
                             QStringLiteral("Rewrite for clarity")};
    for (const auto& [key, stored] : steps) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(rig::pressKeys({QLatin1String(key)}));
        EXPECT_TRUE(rig::waitUntil([&] {
            return RunningProgram::preferences().value(QStringLiteral("MendraFirstPass")).toInt() == stored;
        }));
        const QString title = titles[stored - 1];
        EXPECT_TRUE(rig::waitUntil([&] {
            return slider(rig::accessibleTree(program.pid()))[QStringLiteral("description")].toString() == title;
        })) << qPrintable(slider(rig::accessibleTree(program.pid()))[QStringLiteral("description")].toString());
    }
}
