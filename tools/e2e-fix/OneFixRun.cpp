/*
 * Runs the fix pipeline over a live desktop and splits the time of a run between the read, the
 * request and the rest. The wrappers around the reader and the client do two jobs: they add up
 * their own milliseconds, and they move the shared StepClock's phase on, from read to gate and
 * from request to write, so that adapter calls made in between are booked under the right phase.
 * run() zeroes the counters before it starts the pipeline and gathers them when it ends, so runs
 * on one object must follow one another and not overlap.
 */
#include "OneFixRun.h"

#include "TimedAdapters.h"

#include "fix/Settings.h"
#include "support/MemoryPreferenceStore.h"

#include <QElapsedTimer>
#include <QJsonArray>

namespace mendra {

namespace {

// Divides nanoseconds so that parts of a millisecond survive: 1,500,000 ns gives 1.5.
double msSince(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

// The desktop's reader, timed; what follows the read up to the request is the send gate's phase.
class OneFixRun::TimedReader final : public SelectionReader {
public:
    TimedReader(SelectionReader& inner, StepClock& steps) : inner_(inner), steps_(steps) {}

    QCoro::Task<SelectionRead> readSelection() override
    {
        QElapsedTimer clock;
        clock.start();
        steps_.setPhase(QStringLiteral("read"));
        SelectionRead read = co_await inner_.readSelection();
        steps_.setPhase(QStringLiteral("gate"));
        // Adds instead of assigning, so several reads in one run sum up; run() sets the counter
        // back to zero.
        ms += msSince(clock);
        co_return read;
    }
    QCoro::Task<SelectionRead> readSelection(AppIdentity app) override
    {
        QElapsedTimer clock;
        clock.start();
        steps_.setPhase(QStringLiteral("read"));
        SelectionRead read = co_await inner_.readSelection(std::move(app));
        steps_.setPhase(QStringLiteral("gate"));
        ms += msSince(clock);
        co_return read;
    }

    double ms = 0;

private:
    SelectionReader& inner_;
    StepClock& steps_;
};

// The HTTP client, timed: the time from the request leaving to its answer is the service's. What follows the
// answer is the write's phase.
class OneFixRun::TimedClient final : public FixClient {
public:
    TimedClient(FixClient& inner, StepClock& steps) : inner_(inner), steps_(steps) {}

    void warm() override { inner_.warm(); }
    double ms = 0;

protected:
    QCoro::Task<FixClientResult> doFix(QString text, FixLanguage language, QStringList keep,
                                       CancelToken cancel) override
    {
        QElapsedTimer clock;
        clock.start();
        steps_.setPhase(QStringLiteral("request"));
        FixClientResult result = co_await inner_.fix(std::move(text), language, std::move(keep), std::move(cancel));
        // The phase changes before the result goes back, so the first adapter call the pipeline
        // makes with the answer is already booked as "write".
        steps_.setPhase(QStringLiteral("write"));
        ms += msSince(clock);
        co_return result;
    }
    QCoro::Task<FixClientResult> doFixWithOptions(QString text, FixLanguage language, QStringList keep,
                                                  FixOptions options, CancelToken cancel) override
    {
        QElapsedTimer clock;
        clock.start();
        steps_.setPhase(QStringLiteral("request"));
        FixClientResult result =
            co_await inner_.fix(std::move(text), language, std::move(keep), std::move(options), std::move(cancel));
        steps_.setPhase(QStringLiteral("write"));
        ms += msSince(clock);
        co_return result;
    }

private:
    FixClient& inner_;
    StepClock& steps_;
};

// No pill on screen: remembers the last visible state shown.
class OneFixRun::RecordingPill final : public PillPresenter {
public:
    void show(const PillState& state) override
    {
        // A state that is not visible leaves `last` alone, so the report still has the message
        // after the pill was dismissed.
        if (state.isVisible())
            last = state;
    }
    std::optional<PillState> last;
};

// A replacement counts only when it was confirmed, and a paste only when it was verified; an
// outcome of another kind is false.
bool OneFixRun::Report::landed() const
{
    switch (outcome.kind()) {
    case PipelineOutcome::Kind::replaced:
        return outcome.replace().kind() == ReplaceOutcome::Kind::confirmed;
    case PipelineOutcome::Kind::pasted:
        return outcome.verified();
    default:
        return false;
    }
}

// `timing` comes from the caller because a report doesn't hold it. A run of 900 ms with a request
// of 650 ms gives a localMs of 250; a run that showed no visible pill gives an empty title.
QJsonObject OneFixRun::Report::toJson(const FixPipeline::Timing& timing) const
{
    QJsonObject steps;
    for (auto it = figures.steps.cbegin(); it != figures.steps.cend(); ++it)
        steps.insert(it.key(), it.value());
    return QJsonObject{
        {QStringLiteral("outcome"), outcome.toString()},
        {QStringLiteral("landed"), landed()},
        {QStringLiteral("pill"), pill ? pill->title() : QString()},
        {QStringLiteral("figures"),
         QJsonObject{{QStringLiteral("totalMs"), figures.totalMs},
                     {QStringLiteral("readMs"), figures.readMs},
                     {QStringLiteral("requestMs"), figures.requestMs},
                     {QStringLiteral("localMs"), figures.localMs()},
                     {QStringLiteral("steps"), steps}}},
        {QStringLiteral("timing"),
         QJsonObject{{QStringLiteral("modifierWaitMs"), timing.modifierWaitMs},
                     {QStringLiteral("modifierPollMs"), timing.modifierPollMs},
                     {QStringLiteral("maxCharacters"), timing.maxCharacters},
                     {QStringLiteral("autoDismiss"), timing.autoDismiss}}},
    };
}

// A clock passed in is held through a shared_ptr that owns nothing, so it is never deleted here;
// without one, the run makes and owns its clock. The initialisers rely on the order of the
// members: clock_ refers into clockHolder_, and the environment and the sleeper then use them.
OneFixRun::OneFixRun(LiveDesktop& desktop, const QUrl& base, KeychainBackend* keychain, StepClock* steps)
    : clockHolder_(steps ? std::shared_ptr<StepClock>(std::shared_ptr<void>(), steps) : std::make_shared<StepClock>()),
      clock_(*clockHolder_),
      environment_(TimedAdapters::environment(desktop.environment, clock_)),
      sleeper_(TimedAdapters::sleeper(std::make_shared<RealSleeper>(), clockHolder_))
{
    if (keychain)
        keys_ = std::make_unique<KeychainKeyStore>(KeychainKeyStore::deviceKeyService,
                                                   KeychainKeyStore::deviceKeyAccount, *keychain);
    else
        keys_ = std::make_unique<MemoryKeyStore>();
    http_ = std::make_unique<HTTPFixClient>(base, *keys_, HTTPFixClient::applicationTimeout);
    client_ = std::make_unique<TimedClient>(*http_, clock_);
    reader_ = std::make_unique<TimedReader>(*desktop.reader, clock_);
    pill_ = std::make_unique<RecordingPill>();
    // The pipeline works on references to the members built above. It is declared last in the
    // class, so it is destroyed first, while they still exist.
    pipeline_ = std::make_unique<FixPipeline>(*environment_, *reader_, *desktop.clipboard, *client_, *pill_,
                                              *sleeper_, FixPipeline::Timing{}, [] { return FixLanguage(); });
}

// Defined here because the unique_ptr members need the complete TimedReader, TimedClient and
// RecordingPill to delete them.
OneFixRun::~OneFixRun() = default;

std::optional<QUrl> OneFixRun::validBase(const QString& address)
{
    // A throwaway store in memory carries the address through the settings' own check, so the
    // user's preferences are neither read nor changed.
    MemoryPreferenceStore defaults;
    defaults.setString(MendraSettings::apiBaseKey, address);
    return MendraSettings::apiBase(defaults, std::nullopt, MendraBuild::isE2E);
}

QCoro::Task<OneFixRun::Report> OneFixRun::run()
{
    reader_->ms = 0;
    client_->ms = 0;
    pill_->last.reset();
    clock_.begin();
    QElapsedTimer clock;
    clock.start();
    Report report;
    report.outcome = co_await pipeline_->run();
    report.figures.totalMs = msSince(clock);
    report.figures.readMs = reader_->ms;
    report.figures.requestMs = client_->ms;
    // The report gets its own copy of the figures, which the clear in the next run's begin()
    // doesn't touch.
    report.figures.steps = clock_.figures();
    report.pill = pill_->last;
    co_return report;
}

} // namespace mendra
