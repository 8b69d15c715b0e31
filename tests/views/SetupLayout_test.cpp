// The setup window's left column on the permission step, in every state it can take: the breadcrumb, the step's
// text with its notes and help card, the buttons and the help link never overlap; a step that needs more room
// makes the window taller, and where the screen is shorter than that the page scrolls down to the help link.
#include "ViewEngine.h"
#include "ViewItems.h"
#include "setup/SetupWindow.h"

#include "setup/DesktopAccessibility.h"
#include "setup/SetupModel.h"
#include "support/QtPrinters.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using namespace mendra;

namespace {

struct Part {
    QString name;
    QRectF rect; // in the window's content
};

// The parts of the left column that show, from top to bottom.
std::vector<Part> leftColumn(QQuickItem* root)
{
    QQuickItem* block = viewtest::findItem(root, QStringLiteral("textBlock"));
    if (!block)
        return {};
    std::vector<std::pair<QString, QQuickItem*>> items{{"breadcrumb", viewtest::findItem(root, "breadcrumb")},
                                                       {"headline", viewtest::findItem(block, "headline")},
                                                       {"line", viewtest::findItem(block, "line")}};
    for (int i = 0; QQuickItem* extra = viewtest::findItem(block, QStringLiteral("extra-%1").arg(i)); ++i)
        items.emplace_back(QStringLiteral("extra-%1").arg(i), extra);
    for (const char* name : {"primaryButton", "secondaryRow", "help"})
        items.emplace_back(QString::fromLatin1(name), viewtest::findItem(root, QString::fromLatin1(name)));
    std::vector<Part> parts;
    for (const auto& [name, item] : items)
        if (item && item->isVisible() && item->height() > 0)
            parts.push_back({name, item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))});
    return parts;
}

// Whether an item named `name` under `root` shows.
bool shows(QQuickItem* root, const QString& name)
{
    for (QQuickItem* child : root->childItems())
        if (child->isVisible() && (child->objectName() == name || shows(child, name)))
            return true;
    return false;
}

std::string describe(const std::vector<Part>& parts)
{
    QString all;
    for (const Part& p : parts)
        all += QStringLiteral("%1 %2..%3; ").arg(p.name).arg(p.rect.top()).arg(p.rect.bottom());
    return all.toStdString();
}

constexpr SetupFacts off{true, false, false};
constexpr SetupFacts keysOnly{true, true, false};

const QStringList manyPrograms{"Chromium", "Firefox ESR", "Thunderbird", "LibreOffice Writer", "Visual Studio Code"};

} // namespace

TEST(SetupLayout, ThePermissionStepsPartsNeverOverlapAndTheWindowGrowsOrScrolls)
{
    viewtest::ViewEngine ui;
    const struct {
        const char* name;
        SetupFacts facts;
        double now;            // 20 s in, the help card shows
        QStringList programs;  // open when access was asked for
        bool restartFailed;
        bool ejectHint;
        const char* desktop;
    } cases[] = {
        {"just arrived", off, 0, {}, false, false, ""},
        {"just arrived, programs open", off, 0, manyPrograms, false, false, ""},
        {"the help card", off, 25, {}, false, false, ""},
        {"the help card, one program open", off, 25, {"Chromium"}, false, false, ""},
        {"the help card, programs open", off, 25, manyPrograms, false, false, ""},
        {"the help card on Xfce, programs open, restart failed, eject hint", off, 25, manyPrograms, true, true,
         "XFCE"},
        {"only the keys missing, programs open, restart failed", keysOnly, 25, manyPrograms, true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetupModel model(SetupFlow(c.facts, std::nullopt, 0, false, KeyboardKind::other), {TrySample::en},
                         [&] { return c.facts; }, [&] { return c.now; });
        model.accessibilitySwitch = DesktopAccessibility::place(QString::fromLatin1(c.desktop));
        model.setNow(c.now);
        model.setProgramsToRestart(c.programs);
        model.setRestartFailed(c.restartFailed);
        model.setEjectHint(c.ejectHint);
        ASSERT_EQ(model.flow().current(), SetupStep::permission);

        SetupWindow::Inputs inputs;
        inputs.animate = false;
        inputs.fitScreen = false;
        SetupWindow window(ui.engine, model, inputs, nullptr);
        ASSERT_TRUE(window.rootObject()) << window.loadErrors().toStdString();
        // Positioners lay out as the window polishes its items.
        window.grabWindow();
        window.grabWindow();

        const std::vector<Part> parts = leftColumn(window.rootObject());
        ASSERT_GE(parts.size(), 5u) << describe(parts);
        const bool card = c.now >= SetupFlow::fixAfter && !c.facts.trusted;
        for (std::size_t i = 1; i < parts.size(); ++i)
            EXPECT_LE(parts[i - 1].rect.bottom(), parts[i].rect.top())
                << parts[i - 1].name.toStdString() << " runs into " << parts[i].name.toStdString() << ": "
                << describe(parts);
        // The text block keeps its distance from the breadcrumb and the buttons.
        EXPECT_GE(parts[1].rect.top() - parts[0].rect.bottom(), 16) << describe(parts);
        const auto primary = std::find_if(parts.begin(), parts.end(), [](const Part& p) { return p.name == "primaryButton"; });
        ASSERT_NE(primary, parts.end());
        EXPECT_GE(primary->rect.top() - std::prev(primary)->rect.bottom(), 16) << describe(parts);
        // Everything inside the window, which is never shorter than the step without extras.
        EXPECT_LE(parts.back().rect.bottom(), window.height()) << describe(parts);
        EXPECT_GE(window.height(), 540);
        EXPECT_EQ(window.width(), 820);
        EXPECT_EQ(shows(window.rootObject(), QStringLiteral("helpCard")), card);
        // The picture's panel takes the window's height.
        QQuickItem* panel = viewtest::findItem(window.rootObject(), "illustration");
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->height(), window.height() - 32);
    }
}

TEST(SetupLayout, OnAShortScreenTheStepScrollsToItsHelpLink)
{
    viewtest::ViewEngine ui;
    SetupModel model(SetupFlow(off, std::nullopt, 0, false, KeyboardKind::other), {TrySample::en},
                     [] { return off; }, [] { return 25.0; });
    model.setNow(25);
    model.setProgramsToRestart(manyPrograms);
    SetupWindow::Inputs inputs;
    inputs.animate = false;
    inputs.fitScreen = false;
    SetupWindow window(ui.engine, model, inputs, nullptr);
    ASSERT_TRUE(window.rootObject());
    window.grabWindow();
    const qreal whole = window.height();
    ASSERT_GT(whole, 540) << "the card and the note need more than the window's usual height";

    // A work area that leaves 500 points: the window takes them and the page scrolls.
    window.rootObject()->setProperty("maximumHeight", 500);
    window.grabWindow();
    EXPECT_EQ(window.height(), 500);
    QQuickItem* page = viewtest::findItem(window.rootObject(), "setupScroller");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->property("interactive").toBool());
    EXPECT_EQ(page->property("contentHeight").toReal(), whole);
    page->setProperty("contentY", whole - 500);
    QQuickItem* help = viewtest::findItem(window.rootObject(), "help");
    const QRectF at = help->mapRectToScene(QRectF(0, 0, help->width(), help->height()));
    EXPECT_GE(at.top(), 0);
    EXPECT_LE(at.bottom(), 500);
}
