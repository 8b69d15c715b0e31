// The live probe over real programs in the rig's X session, run in this process over the desktop the program
// composes: a box in each toolkit is described in UTF-16 units (its text holds a character outside the Basic
// Multilingual Plane, which toolkits other than Qt count as one), with the tree around it in the role table's
// names and a web box's DOM facts, and nothing of its text reaches the report, the box or the clipboard.
#include "accessibility/AtspiProbeNode.h"
#include "capture/BoxProbeLive.h"

#include "e2e/LinuxDesktop.h"
#include "fakes/AwaitResult.h"
#include "probe/ProbeFile.h"
#include "support/ProbeReportValidator.h"
#include "support/QtPrinters.h"
#include "support/RigApps.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace mendra;
using e2e::Toolkit;

namespace {

const QString canary = QStringLiteral("qzxjvk-ЖЩЮ-☃-7f3a9c \U0001F600 wvxqpj");

class ProbeOnDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig::accessibilityUp())
            GTEST_FAIL() << "run through scripts/xsession-rig (ctest does)";
    }

    QJsonObject probe(qint64 pid)
    {
        const ProbeReport report = fakes::awaitResult(
            BoxProbe::runLive(desktop, qint32(pid), Logger(desktop.log, LogCategory::paste), std::nullopt));
        bytes = ProbeFile::encode(report);
        return QJsonDocument::fromJson(bytes).object();
    }

    e2e::LinuxDesktop desktop;
    e2e::RigTextApps apps{desktop};
    QByteArray bytes; // the last report as a file holds it
};

} // namespace

TEST_F(ProbeOnDesktop, ABoxIsDescribedInUtf16UnitsWithNothingOfItsText)
{
    struct Case {
        Toolkit toolkit;
        const char* focus;
        const char* role;
        bool reachesApplication; // the whole chain of ancestors fits, up to the application itself
    };
    const Case cases[] = {
        {Toolkit::qt, "title", "AXTextField", true},
        {Toolkit::gtk, "notes", "AXTextArea", true},
        {Toolkit::mousepad, "", "AXTextArea", false},
        {Toolkit::chromium, "notes", "AXTextArea", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(e2e::nameOf(c.toolkit)) + " " + c.focus);
        rig::ChromiumPage page{canary};
        // An editor's marker and a class of the page's own beside it.
        page.classes = {QStringLiteral("ql-editor"), QStringLiteral("qzxjvk7f3a9c")};
        auto [app, field] = c.toolkit == Toolkit::chromium ? apps.open(page)
                                                           : apps.open(c.toolkit, QString::fromLatin1(c.focus), canary);
        ASSERT_TRUE(app && field);

        const QJsonObject report = probe(app->pid());
        ASSERT_EQ(report[QStringLiteral("status")], QStringLiteral("completed")) << bytes.constData();
        EXPECT_EQ(mendra::testing::probeReportProblems(report), QStringList());
        EXPECT_EQ(mendra::testing::canaryLeaks(bytes, canary), QStringList());

        const QJsonObject element = report[QStringLiteral("element")].toObject();
        EXPECT_EQ(element[QStringLiteral("role")], QLatin1String(c.role));
        EXPECT_EQ(element[QStringLiteral("numberOfCharacters")], canary.size());
        EXPECT_EQ(element[QStringLiteral("valueLengthUTF16")], canary.size());
        EXPECT_EQ(report[QStringLiteral("selectAll")][QStringLiteral("becameFull")], true);

        const QJsonArray ancestors = report[QStringLiteral("ancestors")].toArray();
        ASSERT_FALSE(ancestors.isEmpty());
        for (const QJsonValue& node : ancestors)
            EXPECT_TRUE(AtspiProbeNode::roleNames().contains(node[QStringLiteral("role")].toString()));
        if (c.reachesApplication) {
            EXPECT_EQ(report[QStringLiteral("ancestorsTruncated")], false);
            EXPECT_EQ(ancestors.last()[QStringLiteral("role")], QStringLiteral("AXApplication"));
        }
        if (c.toolkit == Toolkit::chromium) {
            EXPECT_EQ(ancestors.first()[QStringLiteral("role")], QStringLiteral("AXWebArea"));
            const QJsonObject dom = element[QStringLiteral("dom")].toObject();
            EXPECT_EQ(dom[QStringLiteral("classCount")], 2);
            EXPECT_EQ(dom[QStringLiteral("markers")], QJsonArray{QStringLiteral("ql-editor")});
            EXPECT_EQ(dom[QStringLiteral("identifierLengthUTF16")], 5); // "notes"
            EXPECT_EQ(element[QStringLiteral("supports")][QStringLiteral("AXDOMClassList")], true);
        }

        // The capture read the box through the clipboard and put everything back.
        const QJsonObject keys = report[QStringLiteral("keys")].toObject();
        EXPECT_EQ(keys[QStringLiteral("paste")], 0);
        EXPECT_EQ(keys[QStringLiteral("selectAll")], 1);
        const QJsonObject restore = report[QStringLiteral("restore")].toObject();
        EXPECT_EQ(restore[QStringLiteral("caret")], QStringLiteral("restored"));
        EXPECT_EQ(restore[QStringLiteral("clipboard")], QStringLiteral("restored"));
        EXPECT_EQ(restore[QStringLiteral("pasteboardWrites")], 0);
        EXPECT_EQ(field->currentValue(), canary);
    }
}

// A node asked in turn for each of its reads, over a Qt text edit: its parent and children are nodes of the same
// application, and every length is a UTF-16 one.
TEST_F(ProbeOnDesktop, ANodeReadsTheBoxAndItsNeighbours)
{
    auto [app, field] = apps.open(Toolkit::qt, QStringLiteral("notes"), canary);
    ASSERT_TRUE(app && field);
    AtspiProbeNode node(desktop.connection, field->element());
    EXPECT_EQ(node.role(), QStringLiteral("AXTextArea"));
    EXPECT_EQ(node.subrole(), std::nullopt);
    EXPECT_EQ(node.roleDescription(), QStringLiteral("text"));
    EXPECT_EQ(node.valueLength(), canary.size());
    EXPECT_EQ(node.titleLength(), QStringLiteral("Notes").size());
    EXPECT_EQ(node.isSettable(QStringLiteral("AXValue")), true);
    EXPECT_EQ(node.domClassList(), std::nullopt);
    EXPECT_EQ(node.domIdentifier(), std::nullopt);
    ASSERT_TRUE(node.attributeNames());
    EXPECT_TRUE(node.attributeNames()->contains(QStringLiteral("AXSelectedTextRange")));

    const std::optional<qint64> children = node.childCount();
    ASSERT_TRUE(children);
    ASSERT_GT(*children, 0);
    for (qint64 i = 0; i < *children; ++i) {
        const std::shared_ptr<ProbeNode> child = node.child(i);
        ASSERT_TRUE(child);
        EXPECT_TRUE(child->role());
    }
    EXPECT_FALSE(node.child(*children)) << "past the last child";

    // Up to the application, and no further.
    std::shared_ptr<ProbeNode> above = node.parent();
    std::optional<QString> top;
    for (int level = 0; above && level < 10; ++level) {
        top = above->role();
        above = above->parent();
    }
    EXPECT_EQ(top, QStringLiteral("AXApplication"));
    EXPECT_FALSE(above);
}
