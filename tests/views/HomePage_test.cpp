// The Home window over seeded preferences: the words card through its field, chips and notes; Clear; the copy
// button with a clipboard that takes the image and one that does not; the shortcut following the preferences;
// the try-it box and when the shell may fix in it.
#include "ViewEngine.h"
#include "ViewItems.h"
#include "home/HomeController.h"
#include "practice/PracticeTextView.h"
#include "practice/SquiggleLayoutManager.h"
#include "views/ViewContext.h"
#include "views/ViewSnapshot.h"

#include "capture/SystemClipboard.h"
#include "fakes/FakeInputEnvironment.h"
#include "fakes/FakePasteboardWriter.h"
#include "fakes/FakeShortcutRegistry.h"
#include "fix/Settings.h"
#include "support/MemoryPreferenceStore.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnv.h"

#include <QKeyEvent>
#include <QScreen>
#include <QKeySequence>
#include <QQmlComponent>
#include <QQuickItem>
// The view tests run under a QGuiApplication: QTest's mouse functions must not take it for a QApplication.
#undef QT_WIDGETS_LIB
#include <QTest>
#include <QScopeGuard>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>

using namespace mendra;
using fakes::FakePasteboardWriter;

namespace {

// The first item under `root` whose property `name` holds `value`.
QQuickItem* findItem(QQuickItem* root, const char* name, const QVariant& value)
{
    if (!root)
        return nullptr;
    if (root->isVisible() && root->property(name) == value)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name, value))
            return found;
    return nullptr;
}

void pressKey(QWindow& window, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&window, &release);
}

void typeText(QWindow& window, const QString& text)
{
    for (const QChar c : text)
        pressKey(window, QKeySequence(QString(c.toUpper()))[0].key(), {}, QString(c));
}

// Turns the page, as the wheel would, until `item` lies inside the window.
void turnTo(QQuickWindow& window, QQuickItem* item)
{
    auto* page = window.contentItem()->findChild<QQuickItem*>(QStringLiteral("homeScroller"));
    ASSERT_TRUE(page);
    auto* content = page->property("contentItem").value<QQuickItem*>();
    const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
    const qreal most = page->property("contentHeight").toReal() - page->height();
    const qreal y = page->property("contentY").toReal();
    if (top < y || top + item->height() > y + page->height())
        page->setProperty("contentY", std::clamp(top + item->height() - page->height(), 0.0, std::max(most, 0.0)));
}

void click(QQuickWindow& window, QQuickItem* item)
{
    ASSERT_TRUE(item);
    turnTo(window, item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
}

class HomePageTest : public ::testing::Test {
protected:
    HomePageTest()
    {
        defaults.setStringArray(MendraSettings::keepWordsKey, {QStringLiteral("Acme")});
        CorrectionTally(defaults).record({WordChange{QStringLiteral("teh"), QStringLiteral("the")}});
        shortcuts.shortcuts.insert(ShortcutRegistry::Name::fixSelection, HotkeyCombo::primary());
        HomeController::Services services;
        services.engine = &ui.engine;
        services.defaults = &defaults;
        services.shortcuts = &shortcuts;
        services.clipboard = &clipboard;
        services.system = &desktop;
        services.keyboard = [this] { return keyboard; };
        services.stats = &stats;
        controller = std::make_unique<HomeController>(services, Logger(ui.sink, LogCategory::app));
    }

    void show()
    {
        controller->show();
        ASSERT_TRUE(controller->window());
        ASSERT_EQ(controller->window()->loadErrors(), QString());
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller->window()));
    }
    QQuickWindow& window() { return *controller->window(); }
    QQuickItem* root() { return controller->window()->rootObject(); }
    QString shownText() { return ViewSnapshot::readableText(root()); }
    HomeModel& model() { return controller->window()->model(); }

    viewtest::ViewEngine ui;
    MemoryPreferenceStore defaults;
    QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-17T10:00:00Z"), Qt::ISODate);
    // The shell's usage record.
    FixStats stats{defaults, IsoCalendar{QTimeZone::utc()}, [this] { return now; }};
    fakes::FakeShortcutRegistry shortcuts;
    FakePasteboardWriter writer;
    SystemClipboard clipboard{writer};
    fakes::FakeInputEnvironment desktop;
    ViewContext::Keyboard keyboard;
    std::unique_ptr<HomeController> controller;
};

} // namespace

TEST_F(HomePageTest, AFixedSizeWindowOfThePageWidth)
{
    show();
    EXPECT_EQ(window().width(), 720);
    EXPECT_EQ(window().minimumSize(), window().maximumSize());
    EXPECT_EQ(window().size(), window().minimumSize());
    // No higher than the screen's work area allows, with room for the frame: the page scrolls within it.
    const QRect area = window().screen()->availableGeometry();
    EXPECT_LE(window().height(), area.height() - 2 * CorvaneWindow::screenMargin);
    auto* page = root()->findChild<QQuickItem*>(QStringLiteral("homeScroller"));
    ASSERT_TRUE(page);
    EXPECT_GE(qCeil(page->property("contentHeight").toReal()), window().height());
    EXPECT_EQ(page->height(), window().height());
    EXPECT_EQ(window().title(), QStringLiteral("Corvane"));
    EXPECT_FALSE(window().flags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window().flags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(shownText().contains(QStringLiteral("WEEK 51")));

    // Each showing is a new window over a new model: a fix made meanwhile shows in the next one.
    QPointer<QQuickWindow> first = controller->window();
    FixStats(defaults, IsoCalendar{QTimeZone::utc()}, [] {
        return QDateTime::fromString(QStringLiteral("2026-12-17T11:00:00Z"), Qt::ISODate);
    }).record(3, 1);
    EXPECT_EQ(model().week().fixes, 0);
    show();
    EXPECT_FALSE(first);
    EXPECT_EQ(model().week().fixes, 1);
    EXPECT_TRUE(shownText().contains(QStringLiteral("fixword corrected")));
}

// Launched at Kiritimati (UTC+14), where Sunday 20 December 2026 at noon UTC is already Monday: the shell counts
// its fix on Monday, in week 52. The zone has changed since (travel, a laptop): Home still shows the week, the day
// and the streak as they were counted.
TEST_F(HomePageTest, HomeCountsInTheZoneTheFixesWereCountedIn)
{
    const QTimeZone launched("Pacific/Kiritimati");
    ASSERT_TRUE(launched.isValid());
    now = QDateTime::fromString(QStringLiteral("2026-12-20T12:00:00Z"), Qt::ISODate);
    stats = FixStats(defaults, IsoCalendar{launched}, [this] { return now; });
    stats.record(3, 1);
    const testsupport::ScopedEnv zoneNow("TZ", "UTC");

    show();
    EXPECT_EQ(model().week(), stats.thisWeek());
    EXPECT_EQ(model().week().fixes, 1);
    EXPECT_EQ(model().streak(), (Streak{1, true}));
    ASSERT_FALSE(model().activity().empty());
    EXPECT_EQ(model().activity().back().fixes, 1);
    EXPECT_TRUE(shownText().contains(QStringLiteral("WEEK 52"))) << qPrintable(shownText());
}

TEST_F(HomePageTest, WordsAreAddedAndRemovedThroughTheCard)
{
    show();
    QQuickItem* field = root()->findChild<QQuickItem*>(QStringLiteral("wordField"));
    ASSERT_TRUE(field);
    field->forceActiveFocus();

    // Return in an empty field still answers, with the invalid note.
    pressKey(window(), Qt::Key_Return, {}, QStringLiteral("\r"));
    EXPECT_TRUE(shownText().contains(QStringLiteral("Up to 64 characters, with at least one letter or digit.")));

    typeText(window(), QStringLiteral("Acme"));
    pressKey(window(), Qt::Key_Return, {}, QStringLiteral("\r"));
    EXPECT_TRUE(shownText().contains(QStringLiteral("Already in your words.")));
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Acme"));

    field->setProperty("text", QString());
    typeText(window(), QStringLiteral("Corvane"));
    click(window(), findItem(root(), "text", QStringLiteral("Add")));
    EXPECT_EQ(MendraSettings::keepWords(defaults), (QStringList{"Acme", "Corvane"}));
    EXPECT_EQ(field->property("text").toString(), QString());
    EXPECT_FALSE(shownText().contains(QStringLiteral("Already in your words.")));
    EXPECT_TRUE(shownText().contains(QStringLiteral("2 of 1000")));

    // A word added elsewhere shows at once; a chip's cross removes its word.
    DictionaryStore(defaults).add(QStringLiteral("Mendra"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownText().contains(QStringLiteral("3 of 1000")); }));
    click(window(), findItem(root(), "name", QStringLiteral("Remove Corvane")));
    EXPECT_EQ(MendraSettings::keepWords(defaults), (QStringList{"Acme", "Mendra"}));
    EXPECT_FALSE(shownText().contains(QStringLiteral("Corvane")));
}

TEST_F(HomePageTest, TooltipsShowWhileThePointerRests)
{
    defaults.setStringArray(DictionaryStore::recentLearnedKey, {QStringLiteral("Acme")});
    show();
    QQuickItem* chip = findItem(root(), "word", QStringLiteral("Acme"));
    ASSERT_TRUE(chip);
    const auto shownTip = [&]() -> QString {
        QQuickItem* tip = findItem(root(), "shown", true);
        return tip ? tip->property("text").toString() : QString();
    };
    EXPECT_EQ(shownTip(), QString());
    QTest::mouseMove(&window(), chip->mapToScene(QPointF(8, chip->height() / 2)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTip() == QStringLiteral("Learned from you"); }));
    // Away from the chip, it goes.
    QTest::mouseMove(&window(), QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTip().isEmpty(); }));
}

TEST_F(HomePageTest, ClearForgetsTheCorrectionsAtOnce)
{
    show();
    EXPECT_TRUE(shownText().contains(QStringLiteral("×1")));
    click(window(), findItem(root(), "text", QStringLiteral("Clear")));
    EXPECT_FALSE(defaults.contains(CorrectionTally::key));
    EXPECT_TRUE(shownText().contains(QStringLiteral("Nothing yet. The words you fix most will collect here")));
    EXPECT_FALSE(findItem(root(), "text", QStringLiteral("Clear")));
}

TEST_F(HomePageTest, CopyWeekAsImageSaysWhetherTheClipboardTookIt)
{
    show();
    const FakePasteboardWriter::Item earlier{{FakePasteboardWriter::plainType, QByteArray("earlier")}};
    writer.items = {earlier};
    writer.writeSucceeds = false;
    QQuickItem* button = root()->findChild<QQuickItem*>(QStringLiteral("copyWeek"));
    click(window(), button);
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Copy week as image"));
    EXPECT_EQ(writer.items, QList<FakePasteboardWriter::Item>{earlier});

    writer.writeSucceeds = true;
    click(window(), button);
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Copied"));
    ASSERT_EQ(writer.items.size(), 1);
    EXPECT_EQ(QImage::fromData(writer.items[0].value(FakePasteboardWriter::pngType), "PNG").width(), 792);

    // A later copy that fails takes the label back.
    writer.writeSucceeds = false;
    click(window(), button);
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Copy week as image"));
}

TEST_F(HomePageTest, TheTryItCardFollowsTheTriggerAndTheRecordedShortcut)
{
    defaults.setString(MendraSettings::tapTriggerKey, QStringLiteral("off"));
    show();
    EXPECT_TRUE(shownText().contains(QStringLiteral("then press Ctrl+Alt+G.")));

    // A shortcut recorded meanwhile shows without reopening Home.
    shortcuts.shortcuts.insert(ShortcutRegistry::Name::fixSelection,
                               HotkeyCombo{HotkeyCombo::gKeyCode, HotkeyCombo::control | HotkeyCombo::shift});
    defaults.setInteger(QStringLiteral("MendraShortcutRecorded"), 1);
    EXPECT_EQ(model().shortcut(), (HotkeyCombo{HotkeyCombo::gKeyCode, HotkeyCombo::control | HotkeyCombo::shift}));
    EXPECT_TRUE(shownText().contains(QStringLiteral("then press Ctrl+Shift+G.")));

    shortcuts.shortcuts.insert(ShortcutRegistry::Name::fixSelection, std::nullopt);
    defaults.setString(MendraSettings::tapTriggerKey, QStringLiteral("unknown"));
    EXPECT_TRUE(shownText().contains(QStringLiteral("then tap Alt twice.")));
    defaults.setString(MendraSettings::tapTriggerKey, QStringLiteral("off"));
    EXPECT_TRUE(shownText().contains(QStringLiteral("then set a shortcut in Settings.")));
}

// The card's caps and sentence follow the stored key and the keyboard while Home is open: a key recorded in setup
// or written by another process, another layout. A PC board of the ISO family with a US layout names its section
// key "`", with a German one "^".
TEST_F(HomePageTest, TheTryItCardsKeysFollowTheStoredKeyAndTheKeyboard)
{
    ViewContext& views = *ViewContext::of(&ui.engine);
    views.setPreferences(&defaults);
    keyboard = {KeyboardLayout(KeyboardFamily::iso, QStringLiteral("`")), KeyboardKind::other};
    views.setKeyboard([this] { return keyboard; });
    const auto restore = qScopeGuard([&views] {
        views.setPreferences(nullptr);
        views.setKeyboard({});
    });
    MendraSettings::setTrigger(TriggerSpec::rightOption(), defaults);
    show();
    QQuickItem* caps = viewtest::findItem(root(), QStringLiteral("tryItCaps"));
    ASSERT_TRUE(caps);
    EXPECT_EQ(caps->property("caps").toStringList(), QStringList{"right Alt"});

    MendraSettings::setTrigger({TriggerKeys::pause, TriggerMode::press}, defaults);
    EXPECT_EQ(caps->property("caps").toStringList(), QStringList{"Pause"});
    EXPECT_TRUE(shownText().contains(QStringLiteral("then press Pause.")));

    MendraSettings::setTrigger(TriggerSpec::section(), defaults);
    EXPECT_EQ(caps->property("caps").toStringList(), QStringList{"`"});
    EXPECT_TRUE(shownText().contains(QStringLiteral("then press `.")));
    keyboard.layout = KeyboardLayout(KeyboardFamily::iso, QStringLiteral("^"));
    views.tellKeyboardChanged();
    EXPECT_EQ(caps->property("caps").toStringList(), QStringList{"^"});
    EXPECT_TRUE(shownText().contains(QStringLiteral("then press ^.")));
}

TEST_F(HomePageTest, TheTryItBoxIsAPracticeTargetOnlyWhileItHasTheFocusOfTheActiveWindow)
{
    show();
    auto* textView = qobject_cast<QQuickItem*>(model().tryTextView());
    ASSERT_TRUE(textView);
    auto* squiggles = root()->findChild<SquiggleLayoutManager*>();
    ASSERT_TRUE(squiggles);
    const PracticeTextView view(textView);
    EXPECT_EQ(view.value(),
              QStringLiteral("Thier going too send the report tomorow, but they dont no wich version is final."));
    EXPECT_EQ(squiggles->markCount(), 6);
    EXPECT_FALSE(controller->practiceTarget()) << "the box does not have the focus";

    textView->forceActiveFocus();
    ASSERT_TRUE(controller->practiceTarget());
    // The box's own change path: typing before "no" unmarks it, and undo marks it again.
    const qsizetype no = view.value()->indexOf(QStringLiteral(" no ")) + 1;
    textView->setProperty("cursorPosition", int(no));
    typeText(window(), QStringLiteral("k"));
    EXPECT_EQ(squiggles->markCount(), 5);
    pressKey(window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(squiggles->markCount(), 6);

    // Another control of the window, or another window in front: an ordinary fix.
    root()->findChild<QQuickItem*>(QStringLiteral("wordField"))->forceActiveFocus();
    EXPECT_FALSE(controller->practiceTarget());
    textView->forceActiveFocus();
    QQuickWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(controller->practiceTarget());
    EXPECT_TRUE(PracticeTextView(textView).isFirstResponder());
}

// The chips wrap as the card's flow places them: a chip that exactly fills the rest of a row stays on it, and
// one wider than the card takes a row of its own.
TEST(WordsCardFlow, WrapsOnlyWhatDoesNotFit)
{
    viewtest::ViewEngine ui;
    QQmlComponent component(&ui.engine);
    component.setData("import QtQuick\nFlow { width: 100; spacing: 6\n"
                      "Item { width: 47; height: 10 } Item { width: 47; height: 12 }\n"
                      "Item { width: 120; height: 10 } Item { width: 10; height: 10 } }",
                      QUrl("qrc:/flow-test.qml"));
    std::unique_ptr<QQuickItem> flow(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(flow) << component.errorString().toStdString();
    const QList<QQuickItem*> chips = flow->childItems();
    ASSERT_EQ(chips.size(), 4);
    QMetaObject::invokeMethod(flow.get(), "forceLayout");
    EXPECT_EQ(chips[1]->position(), QPointF(53, 0));
    EXPECT_EQ(chips[2]->position(), QPointF(0, 18)); // below the taller chip of the first row
    EXPECT_EQ(chips[3]->position(), QPointF(0, 34));
}
