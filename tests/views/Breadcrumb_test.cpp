/*
 * Checks that the breadcrumb drawn in QML agrees with the C++ rule for its underline, and that a
 * step change starts from the step before. For the first, the row is built at a fixed progress,
 * its labels are measured, and the rule computed from those measurements is compared with the
 * underline item. For the second, the whole breadcrumb is created, its current step is changed,
 * and the properties it derives are read back.
 */
#include "ViewEngine.h"
#include "ViewItems.h"
#include "setup/BreadcrumbRow.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

#include <memory>

using namespace mendra;

namespace {

using viewtest::findItem;

// The engine belongs to the fixture and the items to the test body, so the items are gone before
// their engine is.
class BreadcrumbTest : public ::testing::Test {
protected:
    std::unique_ptr<QQuickItem> make(const QByteArray& qml) { return viewtest::make(ui.engine, qml); }

    // Each stage label's rectangle in the row, as the row lays it out.
    static BreadcrumbRow::Bounds labels(QQuickItem* row)
    {
        BreadcrumbRow::Bounds bounds;
        // A label that is not found is left out of the result, so callers check for three entries
        // before they rely on it.
        for (int i = 0; i < 3; ++i) {
            auto* label = findItem(row, QStringLiteral("stage%1").arg(i));
            if (label)
                bounds.insert(i, label->mapRectToItem(row, QRectF(0, 0, label->width(), label->height())));
        }
        return bounds;
    }

    viewtest::ViewEngine ui;
};

} // namespace

TEST_F(BreadcrumbTest, TheCapsuleFollowsTheRuleThroughAStepChange)
{
    // Each step stands twice, as the name QML takes and as the enum value the rule takes; the two
    // must match or the comparison means nothing. The last change is the first one run backwards.
    const struct {
        const char* current;
        const char* from;
        SetupStep step;
        std::optional<SetupStep> fromStep;
    } changes[] = {
        {"shortcut", "permission", SetupStep::shortcut, SetupStep::permission},
        {"permission", "move", SetupStep::permission, SetupStep::move},
        {"done", "tryIt", SetupStep::done, SetupStep::tryIt},
        {"permission", "shortcut", SetupStep::permission, SetupStep::shortcut},
    };
    for (const auto& change : changes) {
        // Both ends are included, where a glide has to meet its resting places, besides points on
        // the way.
        for (double p : {0.0, 0.3, 0.5, 0.9, 1.0}) {
            SCOPED_TRACE(std::string(change.from) + " to " + change.current + " at " + std::to_string(p));
            auto row = make(QByteArray("BreadcrumbRow { current: \"") + change.current + "\"; from: \"" +
                            change.from + "\"; progress: " + QByteArray::number(p) + " }");
            ASSERT_TRUE(row);
            // Measured from the drawn row, so the expected position holds whatever widths the font
            // gives the labels.
            const BreadcrumbRow::Bounds bounds = labels(row.get());
            ASSERT_EQ(bounds.size(), 3);
            // The rule gets the same steps and progress as the QML row, so any difference lies in
            // how the row applies it.
            const auto rule = BreadcrumbRow{change.step, change.fromStep, p}.rule(bounds);
            auto* underline = findItem(row.get(), QStringLiteral("underline"));
            ASSERT_TRUE(underline);
            // The rule may have no value, so this has to stand before it is dereferenced below.
            ASSERT_TRUE(rule.has_value());
            const QRectF capsule = BreadcrumbRow::capsule(*rule);
            EXPECT_EQ(underline->isVisible(), true);
            EXPECT_NEAR(underline->x(), capsule.x(), 1e-6);
            EXPECT_NEAR(underline->width(), capsule.width(), 1e-6);
            EXPECT_NEAR(underline->y(), capsule.y(), 1e-6);
            EXPECT_NEAR(underline->opacity(), rule->opacity, 1e-6);
        }
    }
}

TEST_F(BreadcrumbTest, TheMoveStepHasNoUnderline)
{
    auto row = make("BreadcrumbRow { current: \"move\" }");
    ASSERT_TRUE(row);
    EXPECT_FALSE(findItem(row.get(), QStringLiteral("underline"))->isVisible());
}

TEST_F(BreadcrumbTest, AStepChangePlaysFromTheStepBefore)
{
    auto crumb = make("Breadcrumb { current: \"permission\"; progress: 0.5 }");
    ASSERT_TRUE(crumb);
    // Nothing has changed yet, so there is no step to come from.
    EXPECT_EQ(crumb->property("previous").toString(), "");
    // The change itself records the old step; the test never sets the previous one.
    crumb->setProperty("current", "shortcut");
    EXPECT_EQ(crumb->property("previous").toString(), "permission");
    EXPECT_EQ(crumb->property("start").toString(), "permission");

    // The row in the new play draws the glide at the pinned progress.
    QQuickItem* row = findItem(crumb.get(), QStringLiteral("row"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->property("from").toString(), "permission");
    EXPECT_DOUBLE_EQ(row->property("progress").toDouble(), 0.5);

    // Without a pinned progress and without animation the change is drawn whole.
    crumb->setProperty("progress", QVariant());
    crumb->setProperty("animate", false);
    EXPECT_EQ(crumb->property("fixed").toDouble(), 1.0);
}
