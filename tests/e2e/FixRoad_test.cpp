// Whole fixes on real applications, as the live road runs them without the application shell: the Linux adapters
// and the live selection reader, the fix pipeline and the HTTP fix client against the local fixing service. What
// the boxes hold afterwards is read by an independent accessibility client, and the service's own request log
// tells what reached it.
#include "OneFixRun.h"

#include "fix/Settings.h"

#include "e2e/LinuxDesktop.h"
#include "support/LocalFixService.h"
#include "support/QtPrinters.h"
#include "support/RigApps.h"

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace mendra;
using e2e::Toolkit;
using Kind = PipelineOutcome::Kind;

namespace {

struct Fixed {
    OneFixRun::Report report;
    QString boxAfter;
};

class FixRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig::accessibilityUp())
            GTEST_FAIL() << "run through scripts/xsession-rig (ctest does)";
        if (!MendraBuild::isE2E)
            GTEST_SKIP() << "only an end-to-end build takes the local service's http address";
        ASSERT_TRUE(service.ok()) << qPrintable(service.error());
    }

    // Starts the app with `text`, brings it to the front with its box focused, then presses `keys` there.
    std::unique_ptr<rig::App> open(Toolkit toolkit, const QString& focus, const QString& text,
                                   const QStringList& keys)
    {
        auto app = apps.start(toolkit, focus, text);
        if (!app || !apps.frontAndFocused(*app))
            return nullptr;
        if (!keys.isEmpty() && !rig::pressKeys(keys))
            return nullptr;
        // Let the toolkit announce the new selection before the fix reads it.
        rig::waitUntil([] { return false; }, 300);
        return app;
    }

    // One fix through the road, then the focused box of `app` as others see it.
    Fixed fix(const rig::App& app)
    {
        const auto base = OneFixRun::validBase(service.baseURL().toString());
        if (!base) {
            ADD_FAILURE() << "the service's address is not accepted";
            return {};
        }
        OneFixRun run(desktop, *base);
        Fixed fixed{QCoro::waitFor(run.run()), {}};
        fixed.boxAfter = e2e::RigTextApps::focusedAsOthersSeeIt(app.pid())[QStringLiteral("text")].toString();
        return fixed;
    }

    qsizetype fixRequests() const { return qsizetype(service.requests(QStringLiteral("/v1/fix")).size()); }

    mendra::testing::LocalFixService service{{}, {QStringLiteral("--plain-http")}};
    e2e::LinuxDesktop desktop;
    e2e::RigTextApps apps{desktop};
};

QString misspelt() { return QStringLiteral("teh adress untill tomorow"); }
QString corrected() { return QStringLiteral("the address until tomorrow"); }

} // namespace

// A selection, or a caret that stands for the whole box, read and written back over the accessibility bus.
TEST_F(FixRoad, AccessibilityFixesLandInPlace)
{
    struct Case {
        const char* name;
        Toolkit toolkit;
        const char* focus;
        QString text;
        QStringList keys;
        QString after;
    };
    const QString secondLine = QStringLiteral("\nkeep teh second line");
    const Case cases[] = {
        // Only the first line is selected: the second keeps its misspelling.
        {"mousepad, first line selected", Toolkit::mousepad, "", misspelt() + secondLine,
         {QStringLiteral("ctrl+Home"), QStringLiteral("shift+End")}, corrected() + secondLine},
        {"mousepad, caret only", Toolkit::mousepad, "", misspelt() + secondLine, {QStringLiteral("ctrl+End")},
         corrected() + QStringLiteral("\nkeep the second line")},
        // The first two words of the Qt line edit.
        {"Qt line edit, part selected", Toolkit::qt, "title", misspelt(),
         {QStringLiteral("Home"), QStringLiteral("shift+ctrl+Right"), QStringLiteral("shift+ctrl+Right")},
         QStringLiteral("the address untill tomorow")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = open(c.toolkit, QString::fromLatin1(c.focus), c.text, c.keys);
        ASSERT_TRUE(app);
        const Fixed fixed = fix(*app);
        EXPECT_EQ(fixed.report.outcome.kind(), Kind::replaced) << qPrintable(fixed.report.outcome.toString());
        EXPECT_TRUE(fixed.report.landed()) << qPrintable(fixed.report.outcome.toString());
        EXPECT_EQ(fixed.boxAfter, c.after);
    }
    EXPECT_EQ(fixRequests(), std::size(cases));
}

// A password box is refused before anything is read or sent.
TEST_F(FixRoad, PasswordFieldIsRefusedWithoutARequest)
{
    auto app = open(Toolkit::qt, QStringLiteral("password"), {}, {});
    ASSERT_TRUE(app);
    const QString secret = QStringLiteral("teh adress");
    ASSERT_TRUE(rig::xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), secret}));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+a")}));

    const Fixed fixed = fix(*app);
    EXPECT_EQ(fixed.report.outcome.kind(), Kind::secureInput) << qPrintable(fixed.report.outcome.toString());
    EXPECT_EQ(fixed.report.pill ? fixed.report.pill->title() : QString(), QStringLiteral("Can't read secure fields"));
    EXPECT_EQ(fixRequests(), 0);
    // Only the warm-up may have gone out, and no request carried the text.
    for (const auto& request : service.requests()) {
        EXPECT_EQ(request.path(), QStringLiteral("/health"));
        EXPECT_FALSE(request.body().contains(secret.toUtf8()));
    }
}
