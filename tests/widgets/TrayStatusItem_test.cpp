#include "tray/TrayGlyph.h"
#include "tray/TrayStatusItem.h"

#include "drawing/BrandMark.h"
#include "fakes/FakePanelSurface.h"
#include "shell/StatusMenuEntry.h"

#include <QAction>
#include <QImage>
#include <QKeySequence>
#include <QTest>

#include <gtest/gtest.h>

using namespace mendra;

namespace {

using Kind = StatusMenuEntry::Kind;
using A = StatusMenuAction;

StatusMenuEntry row(const QString& title, A action = A::none)
{
    StatusMenuEntry entry;
    entry.title = title;
    entry.action = action;
    return entry;
}

QList<StatusMenuEntry> sampleRows()
{
    StatusMenuEntry quit = row(QStringLiteral("Quit Corvane"), A::quit);
    quit.shortcut = QStringLiteral("Ctrl+Q");
    StatusMenuEntry hidden = row(QStringLiteral("Streak: 1 day"), A::showHome);
    hidden.visible = false;
    StatusMenuEntry disabled = row(QStringLiteral("Can't save your device key"));
    disabled.enabled = false;
    StatusMenuEntry languages = row(QStringLiteral("Language"));
    languages.kind = Kind::submenu;
    StatusMenuEntry automatic = row(QStringLiteral("Auto-detect"), A::pickLanguage);
    automatic.represented = QStringLiteral("auto");
    automatic.checkable = true;
    automatic.checked = true;
    StatusMenuEntry english = row(QStringLiteral("English"), A::pickLanguage);
    english.represented = QStringLiteral("en");
    english.checkable = true;
    languages.children = {automatic, StatusMenuEntry::separator(), english};
    return {row(QStringLiteral("Pause"), A::togglePause), StatusMenuEntry::separator(), languages, hidden,
            disabled, row(QStringLiteral("Fish & Chips")), quit};
}

class TrayStatusItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        item.build({[this] { ++opened; }, [this](const StatusMenuEntry& entry) { chosen.push_back(entry); }});
    }

    fakes::FixedReduceMotionSetting motion;
    TrayStatusItem item{BrandMark::systemSymbol(), motion};
    int opened = 0;
    std::vector<StatusMenuEntry> chosen;
};

TEST_F(TrayStatusItemTest, RowsBecomeTheMenusActions)
{
    item.setMenu(sampleRows());
    const QList<QAction*> actions = item.menu().actions();
    ASSERT_EQ(actions.size(), 7);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Pause"));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_FALSE(actions[3]->isVisible());
    EXPECT_FALSE(actions[4]->isEnabled());
    // An ampersand in a title is shown, not taken for a mnemonic.
    EXPECT_EQ(actions[5]->text(), QStringLiteral("Fish && Chips"));
    EXPECT_EQ(actions[6]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_TRUE(actions[6]->isShortcutVisibleInContextMenu());
    EXPECT_FALSE(actions[0]->isShortcutVisibleInContextMenu());

    QMenu* languages = actions[2]->menu();
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Language"));
    const QList<QAction*> choices = languages->actions();
    ASSERT_EQ(choices.size(), 3);
    EXPECT_TRUE(choices[0]->isCheckable());
    EXPECT_TRUE(choices[0]->isChecked());
    EXPECT_TRUE(choices[1]->isSeparator());
    EXPECT_FALSE(choices[2]->isChecked());
}

TEST_F(TrayStatusItemTest, ARefreshChangesTheSameActionsInPlace)
{
    item.setMenu(sampleRows());
    const QList<QAction*> before = item.menu().actions();
    QAction* english = before[2]->menu()->actions()[2];

    QList<StatusMenuEntry> rows = sampleRows();
    rows[0].title = QStringLiteral("Resume");
    rows[3].visible = true;
    rows[2].children[0].checked = false;
    rows[2].children[2].checked = true;
    item.setMenu(rows);
    const QList<QAction*> after = item.menu().actions();
    EXPECT_EQ(after, before);
    EXPECT_EQ(after[0]->text(), QStringLiteral("Resume"));
    EXPECT_TRUE(after[3]->isVisible());
    EXPECT_EQ(after[2]->menu()->actions()[2], english);
    EXPECT_TRUE(english->isChecked());
    EXPECT_FALSE(after[2]->menu()->actions()[0]->isChecked());

    // Another shape is built anew.
    rows.removeLast();
    item.setMenu(rows);
    EXPECT_EQ(item.menu().actions().size(), 6);
}

TEST_F(TrayStatusItemTest, ChoosingARowHandsItsEntryOverAndTheMarkFollowsThePreference)
{
    item.setMenu(sampleRows());
    QAction* english = item.menu().actions()[2]->menu()->actions()[2];
    english->trigger();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].action, A::pickLanguage);
    EXPECT_EQ(chosen[0].represented, QStringLiteral("en"));
    // Qt flips a checkable action by itself; the mark stays as given until the next rows say otherwise.
    EXPECT_FALSE(english->isChecked());

    item.menu().actions()[6]->trigger();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1].action, A::quit);

    emit item.menu().aboutToShow();
    EXPECT_EQ(opened, 1);
}

// The keys shown beside the rows act while the menu is open (and nowhere else).
TEST_F(TrayStatusItemTest, ShownKeysActInTheOpenMenu)
{
    item.setMenu(sampleRows());
    QTest::keyClick(&item.menu(), Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].action, A::quit);
    // From an open submenu too; a key no row shows does nothing.
    QMenu* languages = item.menu().actions()[2]->menu();
    QTest::keyClick(languages, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(languages, Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1].action, A::quit);
}

// Without a tray (as here, offscreen) the icon counts as hidden, and the glyph does not settle.
TEST_F(TrayStatusItemTest, NoTrayMeansHiddenAndNoSettle)
{
    EXPECT_EQ(item.iconHidden(), true);
    item.playSettle();
    EXPECT_FALSE(item.isSettling());
}

// The row of the first pixel with any ink; -1 for an empty image.
int firstInkRow(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return y;
    return -1;
}

// The sum of the image's alpha.
qint64 ink(const QImage& image)
{
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum;
}

// After a fix, on a desktop with a tray, the icon the tray shows moves: its first frame is the glyph lower and
// fainter, and once the animation has run it is the glyph at rest again. Under reduced motion it stays still.
TEST(TraySettle, TheTrayIconSettlesAfterAFixUnlessMotionIsReduced)
{
    const QIcon mark = BrandMark::templateImage(QStringLiteral(MENDRA_BINARY_DIR "/Corvane/Resources"))
                           .value_or(BrandMark::systemSymbol());
    constexpr int size = 48; // one of the sizes the icon holds, so the tray's pixmap is the drawn one
    const QImage rest = TrayGlyph::image(mark, size).convertToFormat(QImage::Format_ARGB32);
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced motion" : "full motion");
        fakes::FixedReduceMotionSetting motion;
        motion.reduce = reduce;
        TrayStatusItem item(mark, motion, [] { return true; });
        item.build({});
        ASSERT_NE(item.icon(), nullptr);
        const auto shown = [&] {
            return item.icon()->icon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        ASSERT_EQ(shown(), rest);

        item.playSettle();
        if (reduce) {
            EXPECT_FALSE(item.isSettling());
            EXPECT_EQ(shown(), rest);
            continue;
        }
        ASSERT_TRUE(item.isSettling());
        // The first frame is drawn at once: 3 points of the 18-point mark lower (8 pixels at this size) at 35 %,
        // less the little a loaded machine lets the clock run before it.
        const QImage first = shown();
        EXPECT_GE(firstInkRow(first) - firstInkRow(rest), 4);
        EXPECT_LT(ink(first), ink(rest) * 6 / 10);
        // The frames come from a timer: wait for the end generously, a loaded machine may be slow to run them.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !item.isSettling(); }, 10000));
        EXPECT_EQ(shown(), rest);
    }
}

double luminance(QRgb pixel)
{
    return 0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel);
}

// The glyph is one light tone inside a dark rim in every size trays use, so it reads on light and dark panels.
TEST(TrayGlyph, LightGlyphInADarkRimAtEverySize)
{
    const QIcon mark = BrandMark::templateImage(QStringLiteral(MENDRA_BINARY_DIR "/Corvane/Resources"))
                           .value_or(BrandMark::systemSymbol());
    for (const int size : TrayGlyph::sizes) {
        const QImage image = TrayGlyph::image(mark, size).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(size, size));
        int light = 0;
        int dark = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) < 128)
                    continue;
                light += luminance(pixel) > 200 ? 1 : 0;
                dark += luminance(pixel) < 60 ? 1 : 0;
            }
        EXPECT_GT(light, size / 2) << size;
        EXPECT_GT(dark, size / 2) << size;
        // Grey levels only: a monochrome glyph.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) >= 128)
                    EXPECT_LE(std::abs(qRed(pixel) - qBlue(pixel)), 8) << size;
            }
    }
}

// The settle's first frame: the glyph lower and fainter; its last frame: the glyph at rest.
TEST(TrayGlyph, SettleFramesMoveTheGlyphIntoPlace)
{
    const QIcon mark = BrandMark::systemSymbol();
    const StatusGlyphSettle::Animation animation;
    const QImage rest = TrayGlyph::image(mark, 36);
    const QImage start = TrayGlyph::image(mark, 36, StatusGlyphSettle::frameAt(animation, 0));
    const QImage end = TrayGlyph::image(mark, 36, StatusGlyphSettle::frameAt(animation, animation.durationSeconds));
    EXPECT_EQ(end, rest);
    // Nothing but the mark is drawn: the corners stay clear whatever the memory under the image held.
    for (const QPoint corner : {QPoint(0, 0), QPoint(35, 0), QPoint(0, 35), QPoint(35, 35)})
        EXPECT_EQ(qAlpha(rest.pixel(corner)), 0) << corner.x() << "," << corner.y();

    // 3 points of the 18-point mark are 6 pixels at this size.
    EXPECT_EQ(firstInkRow(start) - firstInkRow(rest), 6);
    EXPECT_LT(ink(start), ink(rest) / 2);
}

} // namespace
