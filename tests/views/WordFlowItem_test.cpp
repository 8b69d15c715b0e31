/*
 * Compares WordFlow items made from QML with the C++ WordFlow rule. Each test builds an item
 * through the engine; expectArranged then feeds the implicit sizes of its visible children to
 * place() and sizeThatFits() and compares the results with where the children really stand. Some
 * corners are also written out as numbers, so a mistake shared by item and rule would still show.
 */
#include "ViewEngine.h"
#include "ViewItems.h"
#include "setup/WordFlow.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>

#include <memory>

using namespace mendra;

namespace {

class WordFlowItemTest : public ::testing::Test {
protected:
    std::unique_ptr<QQuickItem> make(const QByteArray& qml) { return viewtest::make(ui.engine, qml); }

    // The visible children as the flow sees them, and where the flow put them.
    static void expectArranged(QQuickItem* flow, double width)
    {
        QList<QSizeF> sizes;
        QList<QQuickItem*> words;
        for (QQuickItem* child : flow->childItems()) {
            // A Repeater is itself a child item of the flow, next to the words it creates, so
            // counting it would add a word that the expected arrangement must not have.
            if (!child->isVisible() || child->inherits("QQuickRepeater"))
                continue;
            words.append(child);
            sizes.append({child->implicitWidth(), child->implicitHeight()});
        }
        const WordFlow rule{flow->property("spacing").toDouble(), flow->property("lineSpacing").toDouble()};
        const QList<QPointF> corners = rule.place(QRectF(0, 0, width, 0), sizes);
        // Guards the indexing below. A failure here leaves only this helper, and the calling test
        // carries on.
        ASSERT_EQ(corners.size(), words.size());
        for (int i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i]->position(), corners[i]) << "word " << i;
            EXPECT_EQ(words[i]->size(), sizes[i]) << "word " << i;
        }
        EXPECT_EQ(flow->implicitHeight(), rule.sizeThatFits(width, sizes).height());
        // Without a width nothing wraps, so the implicit width is that of all words on one line,
        // whatever the item's present width.
        EXPECT_EQ(flow->implicitWidth(), rule.sizeThatFits(std::nullopt, sizes).width());
    }

    viewtest::ViewEngine ui;
};

} // namespace

TEST_F(WordFlowItemTest, ChildrenStandWhereTheArrangementPutsThem)
{
    // Texts of the program's font, a repeater's words, and boxes of set sizes, one of them taller.
    auto flow = make(R"(
WordFlow {
    width: 120
    spacing: 5
    lineSpacing: 6
    Text { text: "i dont"; font.family: "Geist"; font.pixelSize: 16 }
    Rectangle { implicitWidth: 40; implicitHeight: 30 }
    Repeater {
        model: ["no", "if", "tomorow,"]
        Text { required property string modelData; text: modelData; font.family: "Geist"; font.pixelSize: 16 }
    }
    Rectangle { implicitWidth: 150; implicitHeight: 12 }
    Rectangle { implicitWidth: 10; implicitHeight: 10 }
})");
    ASSERT_TRUE(flow);
    expectArranged(flow.get(), 120);
    EXPECT_GE(flow->implicitHeight(), 30 + 6 + 12) << "several lines, one of them only the overflowing box";

    // A new width lays the words out again.
    flow->setWidth(300);
    expectArranged(flow.get(), 300);
}

TEST_F(WordFlowItemTest, HiddenChildrenTakeNoRoomAndSizeChangesReflow)
{
    auto flow = make(R"(
WordFlow {
    width: 100
    spacing: 5
    Rectangle { objectName: "a"; implicitWidth: 40; implicitHeight: 20 }
    Rectangle { objectName: "b"; implicitWidth: 40; implicitHeight: 20; visible: false }
    Rectangle { objectName: "c"; implicitWidth: 50; implicitHeight: 20 }
})");
    ASSERT_TRUE(flow);
    auto* b = flow->findChild<QQuickItem*>("b");
    auto* c = flow->findChild<QQuickItem*>("c");
    // 40 for a plus the gap of 5 gives 45; the hidden b adds neither its width nor a second gap.
    EXPECT_EQ(c->position(), QPointF(45, 0));
    EXPECT_EQ(flow->implicitHeight(), 20);

    b->setVisible(true);
    expectArranged(flow.get(), 100);
    // With b shown, c would end at 40 + 5 + 40 + 5 + 50 = 140, past 100, so it starts a second
    // line below the 20 high first one.
    EXPECT_EQ(c->position(), QPointF(0, 20));

    c->setImplicitWidth(10);
    expectArranged(flow.get(), 100);
    // Now c ends at 90 + 10 = 100: a word that fills the width exactly still fits.
    EXPECT_EQ(c->position(), QPointF(90, 0));
}

TEST_F(WordFlowItemTest, WithoutAWidthEverythingStandsOnOneLine)
{
    auto flow = make(R"(
WordFlow {
    spacing: 5
    Rectangle { implicitWidth: 400; implicitHeight: 20 }
    Rectangle { implicitWidth: 300; implicitHeight: 16 }
})");
    ASSERT_TRUE(flow);
    // 400 + 5 + 300: with no width set, the item takes its implicit width.
    EXPECT_EQ(flow->width(), 705);
    EXPECT_EQ(flow->implicitHeight(), 20);
    expectArranged(flow.get(), 705);
}
