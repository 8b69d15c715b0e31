/*
 * Checks colour conversion, bundled font registration, the menu bar mark and the QML type
 * components against exact values. The font and mark tests fill a temporary folder laid out like
 * the resource bundle, so each can leave out or spoil one thing, then compare what the object
 * reports with what reached a recording log sink. The type components are created from QML
 * snippets in one engine shared by their fixture, and their properties are read from the finished
 * items and their visual children.
 */
#include "ViewEngine.h"
#include "drawing/BrandMark.h"
#include "drawing/FontRegistry.h"
#include "drawing/Palette.h"
#include "shell/BrandTokens.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>

#include <memory>

using namespace mendra;

namespace {

const QString& resources = viewtest::buildResources;

// Keeps only the texts, in order. Comparing the whole list therefore also proves that nothing else
// was logged.
QStringList messages(const fakes::RecordingLogSink& sink)
{
    QStringList lines;
    for (const auto& line : sink.lines)
        lines << line.message;
    return lines;
}

} // namespace

TEST(BrandColour, ComponentsAreTheTokensBytesInSrgb)
{
    // The bytes run red, green, blue from the high end: 0x1A is 26, 0x3F is 63 and 0x2C is 44. The
    // second argument is the opacity.
    const QColor accent = brandColor(0x1A3F2C, 1);
    EXPECT_EQ(accent.spec(), QColor::Rgb);
    EXPECT_EQ(accent.red(), 26);
    EXPECT_EQ(accent.green(), 63);
    EXPECT_EQ(accent.blue(), 44);
    EXPECT_EQ(accent.alphaF(), 1.0f);
    EXPECT_EQ(brandColor(0xFFFFFF, 1), QColor(Qt::white));
    // Bits above the low 24 are dropped: the leading 0xAB changes neither the red nor the alpha,
    // which comes from the second argument alone.
    EXPECT_EQ(brandColor(0xAB1A3F2C, 1), accent);
    // The pressed primary colour is the hover token's.
    EXPECT_EQ(Palette::accentDown(), brandColor(BrandColor::accentHover));
}

TEST(FontRegistry, WithoutAResourceFolderUsesSystemFonts)
{
    fakes::RecordingLogSink sink;
    FontRegistry fonts(sink);
    // No folder at all is an error with its own message, and the usual count line is not logged
    // after it.
    fonts.registerBundled(std::nullopt);
    EXPECT_TRUE(fonts.registered().isEmpty());
    EXPECT_EQ(fonts.problems(), QStringList{"no Mendra_Mendra.bundle"});
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0].level, LogLevel::error);
    EXPECT_EQ(sink.lines[0].category, LogCategory::fonts);
    EXPECT_EQ(sink.lines[0].message, "fonts: no resource bundle, using system fonts");
}

TEST(FontRegistry, AnEmptyFontsFolderIsOneProblem)
{
    QTemporaryDir bundle;
    ASSERT_TRUE(QDir(bundle.path()).mkpath("Fonts"));
    fakes::RecordingLogSink sink;
    FontRegistry fonts(sink);
    fonts.registerBundled(bundle.path());
    EXPECT_TRUE(fonts.registered().isEmpty());
    // The problem names the folder searched, while the log line carries only the counts.
    EXPECT_EQ(fonts.problems(), QStringList{"no .ttf in " + bundle.path() + "/Fonts"});
    EXPECT_EQ(messages(sink), QStringList{"fonts registered 0, problems 1"});
}

TEST(FontRegistry, RegistersGoodFilesSkipsBadOnesAndRunsOnce)
{
    QTemporaryDir bundle;
    ASSERT_TRUE(QDir(bundle.path()).mkpath("Fonts"));
    const QString fontsDir = bundle.path() + "/Fonts/";
    ASSERT_TRUE(QFile::copy(resources + "/Fonts/Geist-Regular.ttf", fontsDir + "Geist-Regular.ttf"));
    // Copied under another name, and after the regular face, to show that fonts are listed by file
    // name and in name order, not by family or order of creation.
    ASSERT_TRUE(QFile::copy(resources + "/Fonts/Geist-Bold.ttf", fontsDir + "A-Bold.ttf"));
    // The .ttf ending gets this file picked up, so it fails on its contents. It must be closed
    // before registration, since QFile buffers what is written.
    QFile bad(fontsDir + "Broken.ttf");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a font");
    bad.close();

    fakes::RecordingLogSink sink;
    FontRegistry fonts(sink);
    fonts.registerBundled(bundle.path());
    EXPECT_EQ(fonts.registered(), (QStringList{"A-Bold.ttf", "Geist-Regular.ttf"}));
    ASSERT_EQ(fonts.problems().size(), 1);
    // Only the file name prefix is fixed here; the reason after it is left open.
    EXPECT_TRUE(fonts.problems()[0].startsWith("Broken.ttf: "));
    EXPECT_EQ(messages(sink), QStringList{"fonts registered 2, problems 1"});

    // A second pass after a success does nothing and says nothing.
    fonts.registerBundled(bundle.path());
    EXPECT_EQ(fonts.registered().size(), 2);
    EXPECT_EQ(sink.lines.size(), 1u);

    // Files this process already registered count as registered, not as problems.
    fakes::RecordingLogSink again;
    // A new registry has no earlier success to stop it, so it goes through the folder again and
    // meets Broken.ttf as its one problem again.
    FontRegistry second(again);
    second.registerBundled(bundle.path());
    EXPECT_EQ(second.registered(), (QStringList{"A-Bold.ttf", "Geist-Regular.ttf"}));
    EXPECT_EQ(second.problems().size(), 1);
}

TEST(BrandMark, NeedsBothTemplateImages)
{
    EXPECT_FALSE(BrandMark::templateImage(std::nullopt));

    const auto mark = BrandMark::templateImage(resources);
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->isMask());
    // The icon holds both resolutions, 18 pixels and its double, 36.
    EXPECT_TRUE(mark->availableSizes().contains(QSize(18, 18)));
    EXPECT_TRUE(mark->availableSizes().contains(QSize(36, 36)));

    QTemporaryDir bundle;
    ASSERT_TRUE(QDir(bundle.path()).mkpath("Icons"));
    // Only one image of the pair is copied, so the result must be empty rather than an icon with a
    // single size.
    ASSERT_TRUE(QFile::copy(resources + "/Icons/MenuBarTemplate.png", bundle.path() + "/Icons/MenuBarTemplate.png"));
    EXPECT_FALSE(BrandMark::templateImage(bundle.path()));

    fakes::RecordingLogSink sink;
    // With the same incomplete folder the caller still gets an icon it can draw, also a mask, and
    // the loss is told in one error line.
    const QIcon fallback = BrandMark::menuBarImage(bundle.path(), Logger(sink, LogCategory::brand));
    EXPECT_TRUE(fallback.isMask());
    EXPECT_FALSE(fallback.pixmap(QSize(18, 18)).isNull());
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0].level, LogLevel::error);
    EXPECT_EQ(sink.lines[0].category, LogCategory::brand);
    EXPECT_EQ(sink.lines[0].message, "menu bar mark missing from the resource bundle, using the system symbol");
}

class TypeViewTest : public ::testing::Test {
protected:
    // The engine is created here and not in a static initialiser, because those run before main
    // has made the QGuiApplication.
    static void SetUpTestSuite() { ui = new viewtest::ViewEngine; }
    static void TearDownTestSuite() { delete ui; }

    // Returns null when the snippet does not compile, with the QML errors in the failure text. The
    // check is EXPECT because a fatal assertion cannot be used in a function that returns a value,
    // so callers assert the result before using it.
    std::unique_ptr<QQuickItem> make(const QByteArray& qml)
    {
        QQmlComponent component(&ui->engine);
        component.setData("import QtQuick\nimport Mendra.Ui\n" + qml, QUrl("qrc:/test.qml"));
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.create()));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        return item;
    }

    static inline viewtest::ViewEngine* ui = nullptr;
};

TEST_F(TypeViewTest, EyebrowIsUpperCaseGeistInSoftInk)
{
    const auto eyebrow = make("Eyebrow { text: \"This is all it does\" }");
    ASSERT_TRUE(eyebrow);
    // value(0) gives null for an item without children, which the next assertion catches, where
    // indexing would be out of range.
    QQuickItem* label = eyebrow->childItems().value(0);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->property("text").toString(), "THIS IS ALL IT DOES");
    EXPECT_EQ(label->property("color").value<QColor>(), Palette::inkSoft());
    const QFont font = label->property("font").value<QFont>();
    // QFontInfo tells the family actually resolved, while QFont would only repeat the one asked
    // for. A font that failed to register shows up here.
    EXPECT_EQ(QFontInfo(font).family(), "Geist");
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_EQ(font.weight(), QFont::Medium);
    // 0.88 is 0.08 of the 11 pixel size. In 64ths it is 56.32, so a stored 56/64 = 0.875 is still
    // within the tolerance.
    EXPECT_NEAR(font.letterSpacing(), 0.88, 1.0 / 64); // QFont keeps 1/64 pixel steps

    const auto accented = make("Eyebrow { text: \"x\"; color: BrandPalette.accent }");
    EXPECT_EQ(accented->childItems().value(0)->property("color").value<QColor>(), Palette::accent());
}

TEST_F(TypeViewTest, HeadlineSetsItsItalicPartInTheSerif)
{
    const auto headline = make("Headline { plain: \"That's \"; italic: \"it.\" }");
    ASSERT_TRUE(headline);
    EXPECT_EQ(headline->property("lineCount").toInt(), 1);
    EXPECT_EQ(headline->property("text").toString(), "That's <i>it.</i>");
    EXPECT_EQ(headline->property("color").value<QColor>(), Palette::ink());
    const QFont font = headline->property("font").value<QFont>();
    EXPECT_EQ(QFontInfo(font).family(), "Instrument Serif");
    EXPECT_EQ(font.pixelSize(), 34);
    // Minus one hundredth of the 34 pixel size, with the same allowance for rounding to 64ths.
    EXPECT_NEAR(font.letterSpacing(), -0.34, 1.0 / 64);
    EXPECT_EQ(headline->property("horizontalAlignment").toInt(), int(Qt::AlignLeft));

    // Markup in the parts is text, not markup.
    const auto escaped = make("Headline { plain: \"a<b \"; italic: \"c\" }");
    EXPECT_EQ(escaped->property("text").toString(), "a&lt;b <i>c</i>");
}

TEST_F(TypeViewTest, TileCornerAndGlyphScaleWithItsSize)
{
    const auto tile = make("BrandTile { size: 64 }");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->implicitWidth(), 64);
    const auto children = tile->childItems();
    ASSERT_EQ(children.size(), 2);
    // The radius is 0.24 of the size (64 × 0.24 = 15.36) and the glyph 0.8 of it (64 × 0.8 =
    // 51.2). The children come in stacking order, the coloured ground first and the glyph over it.
    EXPECT_DOUBLE_EQ(children[0]->property("radius").toDouble(), 15.36);
    EXPECT_EQ(children[0]->property("color").value<QColor>(), Palette::accent());
    EXPECT_DOUBLE_EQ(children[1]->property("size").toDouble(), 51.2);
    EXPECT_EQ(children[1]->property("color").value<QColor>(), Palette::paper());
}
