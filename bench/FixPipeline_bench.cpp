// The pipeline's own work for one fix of a 4000-character selection, over fakes that answer at once: from the
// trigger to the request, and from the answer to the fix written in place and read back.
#include "fix/FixPipeline.h"

#include "fakes/FakeFixClient.h"
#include "fakes/FakeInputEnvironment.h"
#include "fakes/FakeSelectionReader.h"
#include "fakes/FakeTextTarget.h"
#include "fakes/RecordingClipboard.h"
#include "fakes/RecordingPillPresenter.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace mendra;
using Clock = std::chrono::steady_clock;

// Sleeps are never awaited here: no modifier is held, the pill shows at once and notices do not hide.
class NoSleeper final : public Sleeper {
public:
    QCoro::Task<void> sleep(int, CancelToken) override { co_return; }
};

// Prose with a typo every few words, cut to exactly 4000 characters.
QString prose()
{
    const QString sentence = QStringLiteral(
        "Teh quick brown fox jumps over the lazy dog, and then it recieves a letter from it's freind. ");
    return sentence.repeated(4000 / sentence.size() + 1).left(4000);
}

QString fixed(QString text)
{
    return text.replace(QStringLiteral("Teh"), QStringLiteral("The"))
        .replace(QStringLiteral("recieves"), QStringLiteral("receives"))
        .replace(QStringLiteral("freind"), QStringLiteral("friend"));
}

struct Rig {
    fakes::FakeInputEnvironment env;
    fakes::FakeSelectionReader reader;
    fakes::RecordingClipboard clipboard;
    fakes::FakeFixClient client;
    fakes::RecordingPillPresenter pill;
    NoSleeper sleeper;
    FixPipeline pipeline{env,     reader,  clipboard, client, pill, sleeper, [] {
                             FixPipeline::Timing t;
                             t.autoDismiss = false;
                             return t;
                         }(),
                         [] { return FixLanguage(FixLanguage::en); }};
    QString text = prose();
    QString answer = fixed(text);
    Clock::time_point requested;

    // `dictionary`: how many personal-dictionary words to choose the request's keep words from.
    explicit Rig(int dictionary)
    {
        QStringList words;
        for (int i = 0; i + 2 < dictionary; ++i)
            words << QStringLiteral("Corvane%1").arg(i);
        if (dictionary >= 2)
            words << QStringLiteral("fox") << QStringLiteral("letter");
        pipeline.keepWords = [words] { return words; };
        client.answer = [this](const fakes::FakeFixClient::Call&) {
            requested = Clock::now();
            FixResult r;
            r.fixed = answer;
            r.changed = true;
            return FixClientResult(r);
        };
        pipeline.recordStats = [](qint64, qint64) {};
    }

    // One fix into a fresh box; returns the times to the request and from the answer to the end.
    std::pair<double, double> fixOnce()
    {
        auto target = std::make_shared<fakes::FakeTextTarget>(text, TextSpan{0, text.size()});
        env.focusedKey = target->elementKey();
        reader.results.push_back(SelectionRead(std::optional(SelectionSnapshot(text, target, TextSpan{0, text.size()}))));
        pipeline.lastFix.reset();
        pill.shown.clear();
        std::optional<PipelineOutcome> outcome;
        const Clock::time_point start = Clock::now();
        // Every fake answers without suspending, so the whole run completes inside this call.
        auto body = [&]() -> QCoro::Task<void> { outcome = co_await pipeline.run(); };
        auto task = body();
        const Clock::time_point end = Clock::now();
        if (!outcome || outcome->kind() != PipelineOutcome::Kind::replaced || target->value != answer)
            std::abort();
        return {std::chrono::duration<double>(requested - start).count(),
                std::chrono::duration<double>(end - requested).count()};
    }
};

// Arg: the personal dictionary's size (none by default; choosing among many words is the dictionary's own cost).
void BM_FixPipeline_TriggerToRequest(benchmark::State& state)
{
    Rig rig(int(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(rig.fixOnce().first);
}
BENCHMARK(BM_FixPipeline_TriggerToRequest)->Arg(0)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FixPipeline_AnswerToWritten(benchmark::State& state)
{
    Rig rig(0);
    for (auto _ : state)
        state.SetIterationTime(rig.fixOnce().second);
}
BENCHMARK(BM_FixPipeline_AnswerToWritten)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FixPipeline_WholeFix(benchmark::State& state)
{
    Rig rig(int(state.range(0)));
    for (auto _ : state) {
        const auto [toRequest, afterAnswer] = rig.fixOnce();
        state.SetIterationTime(toRequest + afterAnswer);
    }
}
BENCHMARK(BM_FixPipeline_WholeFix)->Arg(0)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
