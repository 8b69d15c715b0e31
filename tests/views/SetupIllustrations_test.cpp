/*
 * Builds pieces of the setup window from short QML texts and checks that what they show follows
 * their inputs. A test hands a SetupModel in as an initial property, finds parts by object name,
 * then changes the model, the stored preferences or the keyboard and reads the parts again. Time
 * is an input too, given as `seconds` or through the model's clock, so no test waits for an
 * animation. One QML engine serves the whole suite, so a test that changes the engine's
 * ViewContext has to put it back.
 */
#include "ViewEngine.h"
#include "ViewItems.h"
#include "fix/Settings.h"
#include "setup/SettingsRowIllustration.h"
#include "setup/SetupModel.h"
#include "shell/Keycaps.h"
#include "support/MemoryPreferenceStore.h"
#include "support/QtPrinters.h"
#include "triggers/ShortcutStore.h"
#include "views/ViewContext.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QScopeGuard>

using namespace mendra;

namespace {

constexpr SetupFacts granted{true, true, true};

// The engine is shared, but gtest makes a new fixture for each test, so `clock` starts at 1 every
// time.
class SetupIllustrationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui = new viewtest::ViewEngine; }
    static void TearDownTestSuite() { delete ui; }

    // A setup model on the shortcut step whose clock stands at `clock`.
    std::unique_ptr<SetupModel> model(QList<TrySample> samples = {TrySample::en})
    {
        // The clock callback captures `this` and reads the member at each call, so assigning
        // `clock` changes what the model gets the next time it asks. The assignment itself
        // notifies nobody.
        return std::make_unique<SetupModel>(SetupFlow(granted, SetupStep::shortcut, 0, false, KeyboardKind::other),
                                            samples, [] { return granted; }, [this] { return clock; });
    }

    // The map holds a bare pointer, so the tests declare the model before the view: locals are
    // destroyed in reverse order, and the view goes while its model still exists.
    static QVariantMap with(SetupModel& setup) { return {{"setup", QVariant::fromValue<QObject*>(&setup)}}; }

    // The shortcut step's picture over `setup`, drawn as the model says (no ticking of its own).
    static std::unique_ptr<QQuickItem> shortcutPicture(SetupModel& setup, const QByteArray& bindings)
    {
        // `bindings` is pasted into the QML source and parsed there. An object value needs
        // parentheses, as in `current: ({code: 61})`, because a bare brace would open a block of
        // statements.
        return viewtest::make(ui->engine, "ShortcutIllustration { width: 428; height: 508; animate: false; " +
                                              bindings + " }",
                              with(setup));
    }

    double clock = 1;
    static inline viewtest::ViewEngine* ui = nullptr;
};

} // namespace

TEST_F(SetupIllustrationsTest, TheSettingsSwitchFollowsItsRoundUntilAccessIsGranted)
{
    for (const double seconds : {0.0, 1.86, 2.2, 2.5}) {
        SCOPED_TRACE(seconds);
        // QByteArray::number keeps six significant digits, enough for these times: 1.86 becomes
        // "1.86", which QML reads back as the same double that switchPosition gets below.
        auto row = viewtest::make(ui->engine, "SettingsRowIllustration { seconds: " + QByteArray::number(seconds) + " }");
        ASSERT_TRUE(row);
        QQuickItem* toggle = viewtest::findItem(row.get(), QStringLiteral("switch"));
        ASSERT_TRUE(toggle);
        EXPECT_DOUBLE_EQ(toggle->property("position").toDouble(), SettingsRowIllustration::switchPosition(seconds));
        EXPECT_EQ(row->width(), 300);
    }
    // Granted, not animating or under reduced motion it stands on, whatever the time.
    for (const char* still : {"granted: true", "animate: false", "reduceMotion: true"}) {
        SCOPED_TRACE(still);
        // The time stays at 2.2, one of the moments checked above, so only the added property can
        // be what holds the switch at 1.
        auto row = viewtest::make(ui->engine, QByteArray("SettingsRowIllustration { seconds: 2.2; ") + still + " }");
        ASSERT_TRUE(row);
        EXPECT_EQ(viewtest::findItem(row.get(), QStringLiteral("switch"))->property("position").toDouble(), 1.0);
    }
}

TEST_F(SetupIllustrationsTest, TheBigCapLightsForAWhileAfterEachPress)
{
    auto setup = model();
    auto picture = shortcutPicture(*setup, "stored: \"key\"; current: ({code: 61, mode: \"tap\"})");
    ASSERT_TRUE(picture);
    QQuickItem* cap = viewtest::findItem(picture.get(), QStringLiteral("bigCap"));
    ASSERT_TRUE(cap);
    EXPECT_TRUE(cap->isVisible());
    EXPECT_EQ(cap->property("caps").toStringList(), QStringList{"right Alt"});
    EXPECT_EQ(viewtest::findItem(picture.get(), QStringLiteral("line"))->property("text").toString(), "Tap right Alt");
    // `pressed` is an index into `caps`: -1 means that no cap is down, 0 the single "right Alt"
    // cap.
    EXPECT_EQ(cap->property("pressed").toInt(), -1);

    // The trigger fires at 1; the model's clock moves on with its events.
    clock = 1;
    setup->keyFired();
    EXPECT_EQ(cap->property("pressed").toInt(), 0);
    // Fired at 1, the cap is still lit 0.59 s later and dark at 0.6 s. The last step passes 1.6 to
    // setNow while `clock` stays at 1.59, so the time given to setNow is what counts.
    clock = 1.59;
    setup->setNow(clock);
    EXPECT_EQ(cap->property("pressed").toInt(), 0);
    setup->setNow(1.6);
    EXPECT_EQ(cap->property("pressed").toInt(), -1);
}

TEST_F(SetupIllustrationsTest, WithTheTriggerOffTheBigCapIsTheShortcut)
{
    auto setup = model();
    auto picture = shortcutPicture(*setup, "stored: \"off\"; shortcut: ({key: 5, modifiers: 0x1800})");
    ASSERT_TRUE(picture);
    // findItem returns hidden items too, so the big cap is expected to stay in the tree and merely
    // not show.
    EXPECT_FALSE(viewtest::findItem(picture.get(), QStringLiteral("bigCap"))->isVisible());
    EXPECT_EQ(viewtest::findItem(picture.get(), QStringLiteral("line"))->property("text").toString(),
              "Press your shortcut");
}

// Where the tray icon cannot show, the done step's picture is the applications menu its sentence sends the user
// to, not the tray.
TEST_F(SetupIllustrationsTest, TheDoneStepWithoutATrayShowsTheApplicationsMenu)
{
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        SetupModel setup(SetupFlow(granted, SetupStep::done, 0, false, KeyboardKind::other), {TrySample::en},
                         [] { return granted; }, [] { return 1.0; });
        setup.setMenuBarIconHidden(hidden);
        auto view = viewtest::make(ui->engine, "SetupView { animate: false }",
                                   {{"model", QVariant::fromValue<QObject*>(&setup)}});
        ASSERT_TRUE(view);
        QQuickItem* apps = viewtest::findItem(view.get(), QStringLiteral("appsMenu"));
        ASSERT_TRUE(apps);
        // isVisible is the effective visibility, so an item under a hidden parent counts as hidden
        // too. Both menus exist in either round, and exactly one of them may show.
        EXPECT_EQ(apps->isVisible(), hidden);
        EXPECT_EQ(viewtest::findItem(view.get(), QStringLiteral("trayMenu"))->isVisible(), !hidden);
    }
}

// The setup window's keys follow the stored fix shortcut and the keyboard as they change, not as they were when
// the window was built: the demonstration's caps, the headline's key, the shortcut step's caps and line.
TEST_F(SetupIllustrationsTest, TheKeysShownFollowTheStoredShortcutAndTheKeyboard)
{
    MemoryPreferenceStore defaults;
    ViewContext& views = *ViewContext::of(&ui->engine);
    views.setPreferences(&defaults);
    ViewContext::Keyboard keyboard{KeyboardLayout(KeyboardFamily::iso, QStringLiteral("`")), KeyboardKind::other};
    views.setKeyboard([&keyboard] { return keyboard; });
    // The context is the shared engine's, and it now refers to the locals `defaults` and
    // `keyboard`. The guard also runs when an ASSERT returns early. Declared after those two and
    // before the views, it runs once the views are gone and while both locals still exist.
    const auto restore = qScopeGuard([&views] {
        views.setPreferences(nullptr);
        views.setKeyboard({});
    });
    defaults.setString(MendraSettings::tapTriggerKey, QStringLiteral("off"));
    auto setup = model();
    // make() accepts only a QQuickItem as the root, so an Item wraps the SetupScreenModel. Its
    // readonly properties are bindings, which lets the test read the current values from C++ after
    // each change.
    auto screen = viewtest::make(ui->engine,
                                 "Item { id: root; property QtObject setup; readonly property var caps: s.demoCaps; "
                                 "readonly property string key: s.headlineItalic; "
                                 "SetupScreenModel { id: s; setup: root.setup } }",
                                 with(*setup));
    auto picture = shortcutPicture(*setup, "stored: \"off\"");
    ASSERT_TRUE(screen && picture);
    QQuickItem* stored = viewtest::findItem(picture.get(), QStringLiteral("storedCaps"));
    ASSERT_TRUE(stored);
    // No shortcut has been written to `defaults` yet, so both places are expected to show the
    // primary combination.
    const QStringList primary = Keycaps::caps(HotkeyCombo::primary(), KeyboardKind::other);
    EXPECT_EQ(screen->property("caps").toStringList(), primary);
    EXPECT_EQ(stored->property("caps").toStringList(), primary);

    const HotkeyCombo other{HotkeyCombo::gKeyCode, HotkeyCombo::control | HotkeyCombo::shift};
    // Both views already exist at this point; they have to pick up the new combination without
    // being built again.
    ShortcutStore::write(defaults, ShortcutRegistry::Name::fixSelection, other);
    EXPECT_EQ(screen->property("caps").toStringList(), Keycaps::caps(other, KeyboardKind::other));
    EXPECT_EQ(stored->property("caps").toStringList(), Keycaps::caps(other, KeyboardKind::other));

    // The section key, named as the active layout types it, also after the layout changed.
    defaults.setString(MendraSettings::tapTriggerKey, QStringLiteral("section"));
    // The first picture has "off" fixed in its QML text, so the section key needs a picture of its
    // own, whereas `screen` follows the stored setting by itself.
    auto section = shortcutPicture(*setup, "stored: \"section\"");
    ASSERT_TRUE(section);
    QQuickItem* line = viewtest::findItem(section.get(), QStringLiteral("line"));
    EXPECT_EQ(screen->property("caps").toStringList(), QStringList{"`"});
    EXPECT_EQ(screen->property("key").toString(), "`");
    EXPECT_EQ(line->property("text").toString(), "Press `");
    // The callback returns `keyboard` by its current value, but changing the variable signals
    // nothing. The views turn from ` to ^ only after tellKeyboardChanged.
    keyboard.layout = KeyboardLayout(KeyboardFamily::iso, QStringLiteral("^"));
    views.tellKeyboardChanged();
    EXPECT_EQ(screen->property("caps").toStringList(), QStringList{"^"});
    EXPECT_EQ(screen->property("key").toString(), "^");
    EXPECT_EQ(line->property("text").toString(), "Press ^");
}

TEST_F(SetupIllustrationsTest, ChoosingALanguageChipChangesTheSample)
{
    auto setup = model({TrySample::en, TrySample::nl});
    auto chat = viewtest::make(ui->engine, "SlackMock { width: 380; height: 460 }", with(*setup));
    ASSERT_TRUE(chat);
    QQuickItem* dutch = viewtest::findItem(chat.get(), QStringLiteral("chip-nl"));
    ASSERT_TRUE(dutch);
    EXPECT_FALSE(dutch->property("selected").toBool());
    QQuickItem* message = viewtest::findItem(chat.get(), QStringLiteral("message"));
    EXPECT_EQ(message->property("text").toString(), "Did you send the report?");

    // Emits the chip's signal by name, so no window or mouse event is needed.
    QMetaObject::invokeMethod(dutch, "clicked");
    EXPECT_EQ(setup->sample(), TrySample::nl);
    EXPECT_EQ(message->property("text").toString(), "Heb je de offerte al gestuurd?");
    // The chips are looked up afresh, so these checks do not depend on the delegates surviving the
    // change of sample.
    EXPECT_TRUE(viewtest::findItem(chat.get(), QStringLiteral("chip-nl"))->property("selected").toBool());
    EXPECT_FALSE(viewtest::findItem(chat.get(), QStringLiteral("chip-en"))->property("selected").toBool());

    // One sample offers no choice.
    auto single = model();
    auto plain = viewtest::make(ui->engine, "SlackMock { width: 380; height: 460 }", with(*single));
    EXPECT_FALSE(viewtest::findItem(plain.get(), QStringLiteral("chip-en")));
}

TEST_F(SetupIllustrationsTest, TheComposerStaysAtTheBottom)
{
    auto setup = model();
    auto chat = viewtest::make(ui->engine, "SlackMock { width: 380; height: 400 }", with(*setup));
    ASSERT_TRUE(chat);
    QQuickItem* box = viewtest::findItem(chat.get(), QStringLiteral("practiceBox"));
    QQuickItem* message = viewtest::findItem(chat.get(), QStringLiteral("message"));
    // The distance from the box's lower edge to the chat's, measured in the chat's coordinates.
    // When the height goes from 400 to 600 the gap stays equal only if the box moves down by
    // exactly 200.
    const auto bottomGap = [&] { return chat->height() - box->mapToItem(chat.get(), QPointF(0, box->height())).y(); };
    const double messageY = message->mapToItem(chat.get(), QPointF()).y();
    const double gap = bottomGap();
    EXPECT_EQ(box->height(), 76);

    chat->setHeight(600);
    // Read right after the resize, with no frame drawn between, so the box has to follow through
    // something that applies at once, as anchors and bindings do.
    EXPECT_EQ(bottomGap(), gap);
    EXPECT_EQ(message->mapToItem(chat.get(), QPointF()).y(), messageY);
}
