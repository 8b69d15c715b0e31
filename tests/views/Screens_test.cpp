#include "ScreenCatalog.h"
#include "ViewEngine.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace mendra;

// Every screen of the renderer of views loads and draws something, under a name of its own.
TEST(Screens, EveryScreenDraws)
{
    viewtest::ViewEngine ui;
    const screens::Catalog catalog = screens::Catalog::everything();
    ASSERT_FALSE(catalog.screens().empty());
    QSet<QString> paths;
    for (const screens::Screen& screen : catalog.screens()) {
        SCOPED_TRACE(screen.path().toStdString());
        EXPECT_FALSE(paths.contains(screen.path())) << "two screens of one name";
        paths.insert(screen.path());
        const ViewSnapshot::Snapshot snapshot = screen.render(ui.engine);
        EXPECT_EQ(snapshot.errors, QString());
        EXPECT_FALSE(snapshot.image.isNull());
    }
}
