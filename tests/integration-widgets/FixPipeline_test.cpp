// One fix end to end: a selection of this program's own text widget, the HTTPS fix client, and the local fixing
// service over TLS on 127.0.0.1; then two deeper passes of the same fix and a fourth press that sends nothing.
#include "fakes/AwaitResult.h"
#include "fakes/FakeInputEnvironment.h"
#include "fakes/FakeKeyStore.h"
#include "fakes/FakeSelectionReader.h"
#include "fakes/RecordingClipboard.h"
#include "fakes/RecordingPillPresenter.h"
#include "fakes/TestSleepers.h"
#include "fix/FixPipeline.h"
#include "fix/HTTPFixClient.h"
#include "practice/QtTextBox.h"
#include "support/LocalFixService.h"

#include <QJsonDocument>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace mendra {
namespace {

using testing::LocalFixService;
using testing::TestCertificates;

QJsonObject fixRule(const QString& fixed, int passApplied)
{
    return {{QStringLiteral("path"), QStringLiteral("/v1/fix")},
            {QStringLiteral("status"), 200},
            {QStringLiteral("times"), 1},
            {QStringLiteral("body"),
             QJsonObject{{QStringLiteral("fixed"), fixed},
                         {QStringLiteral("changed"), true},
                         {QStringLiteral("pass_applied"), passApplied}}}};
}

TEST(FixPipelineEndToEnd, AFixLandsThenTwoDeeperPassesThenNothingMore)
{
    // Positions in the box are UTF-16 units: the cat before the selection is two of them, the grin in the fix two.
    const QString prefix = QStringLiteral("Note \U0001F408: ");
    const QString selected = QStringLiteral("teh cat is realy hapy");
    const QString pass1 = QStringLiteral("the cat is really happy \U0001F600");
    const QString pass2 = QStringLiteral("The cat is really happy \U0001F600.");
    const QString pass3 = QStringLiteral("The cat is very happy \U0001F600.");

    LocalFixService service({fixRule(pass1, 1), fixRule(pass2, 2), fixRule(pass3, 3)});
    ASSERT_TRUE(service.ok()) << service.error().toStdString();
    fakes::FakeKeyStore keys;
    HTTPFixClient client(service.baseURL(), keys, 8000ms, TestCertificates::get().trustingTestCA());

    QPlainTextEdit edit;
    edit.setPlainText(prefix + selected + QStringLiteral(" Bye."));
    auto box = std::make_shared<QtTextBox>(&edit);
    const TextSpan range{prefix.size(), selected.size()};
    ASSERT_EQ(range.location, 9);
    ASSERT_TRUE(box->setSelectedRange(range));
    ASSERT_EQ(box->selectedText(), selected);

    fakes::FakeInputEnvironment env;
    env.focusedKey = box->elementKey();
    fakes::FakeSelectionReader reader;
    reader.results.push_back(SelectionRead(std::optional(SelectionSnapshot(selected, box, range))));
    fakes::RecordingClipboard clipboard;
    fakes::RecordingPillPresenter pill;
    RealSleeper sleeper;
    auto pipeline = std::make_unique<FixPipeline>(env, reader, clipboard, client, pill, sleeper, FixPipeline::Timing(),
                                                  [] { return FixLanguage(FixLanguage::en); });
    std::vector<std::pair<TextSpan, QString>> confirmed;
    pipeline->onConfirmedWrite = [&](const std::shared_ptr<TextTarget>&, const QString&, const QString& fixed,
                                     TextSpan span) { confirmed.emplace_back(span, fixed); };

    // The first press: written in place and read back.
    const PipelineOutcome first = fakes::awaitResult(pipeline->run());
    const TextSpan written1{9, pass1.size()};
    EXPECT_EQ(first, PipelineOutcome::replaced(4, ReplaceOutcome::confirmed(written1))) << first.toString().toStdString();
    EXPECT_EQ(box->currentValue(), prefix + pass1 + QStringLiteral(" Bye."));
    EXPECT_EQ(box->string(written1), pass1);
    EXPECT_EQ(box->selectedRange(), (TextSpan{9 + pass1.size(), 0}));

    // Two more presses at once: the same fix, deeper, over the text just written.
    const PipelineOutcome second = fakes::awaitResult(pipeline->run());
    EXPECT_EQ(second.kind(), PipelineOutcome::Kind::replaced) << second.toString().toStdString();
    EXPECT_EQ(pill.current(), PillState::passDone(2));
    const PipelineOutcome third = fakes::awaitResult(pipeline->run());
    EXPECT_EQ(third, PipelineOutcome::replaced(1, ReplaceOutcome::confirmed({9, pass3.size()})))
        << third.toString().toStdString();
    EXPECT_EQ(pill.current(), PillState::passDone(3));
    EXPECT_EQ(box->currentValue(), prefix + pass3 + QStringLiteral(" Bye."));

    // The fourth sends nothing, and leaves the caret after the fixed text rather than the text selected.
    EXPECT_EQ(fakes::awaitResult(pipeline->run()), PipelineOutcome::deepest());
    EXPECT_EQ(pill.current(), PillState::deepest());
    EXPECT_EQ(box->selectedRange(), (TextSpan{9 + pass3.size(), 0}));
    EXPECT_EQ(box->currentValue(), prefix + pass3 + QStringLiteral(" Bye."));
    EXPECT_EQ(reader.reads, 1);

    const auto requests = service.requests(QStringLiteral("/v1/fix"));
    ASSERT_EQ(requests.size(), 3u);
    const QString texts[] = {selected, pass1, pass2};
    QString fixID;
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject body = QJsonDocument::fromJson(requests[i].body()).object();
        EXPECT_EQ(body.value(QStringLiteral("pass")).toInt(), int(i) + 1);
        EXPECT_EQ(body.value(QStringLiteral("text")).toString(), texts[i]);
        if (i == 0)
            fixID = body.value(QStringLiteral("fix_id")).toString();
        EXPECT_EQ(body.value(QStringLiteral("fix_id")).toString(), fixID);
    }
    EXPECT_EQ(fixID.size(), 32);
    ASSERT_EQ(confirmed.size(), 3u);
    EXPECT_EQ(confirmed[0], std::make_pair(written1, pass1));
    EXPECT_TRUE(clipboard.copies.isEmpty());

    // The pipeline's pending notices end with it.
    pipeline.reset();
    fakes::spinUntil([] { return false; }, 50);
}

} // namespace
} // namespace mendra
