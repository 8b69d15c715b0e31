#pragma once
#include "StepClock.h"
#include "capture/LiveDesktop.h"

#include "fix/FixPipeline.h"
#include "fix/HTTPFixClient.h"
#include "fix/Keychain.h"
#include "shell/PillPresenter.h"
#include "support/Sleeper.h"

#include <QJsonObject>
#include <QList>
#include <QUrl>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace mendra {

class KeychainBackend;

// Fixes on the live desktop without the application shell: the real pipeline, with its default timings, over the
// desktop's adapters and live reader and an HTTP fix client against the given service. Times each run: the whole
// run, the read, the request (the service's share), and, on the clock the desktop's adapters were decorated with
// (see TimedAdapters), each step. GUI thread only.
class OneFixRun {
public:
    // The milliseconds of one run. `localMs` is what is ours: the whole run less the request.
    struct Figures {
        double totalMs = 0;
        double readMs = 0;
        double requestMs = 0;
        double localMs() const { return totalMs - requestMs; }
        // By step ("read.focus", "write.confirm", ...): see StepClock.
        QMap<QString, double> steps;
    };

    struct Report {
        PipelineOutcome outcome = PipelineOutcome::busy();
        // The last visible state the pipeline showed, if any.
        std::optional<PillState> pill;
        Figures figures;
        // Whether the fix landed in place and was seen there.
        bool landed() const;
        QJsonObject toJson(const FixPipeline::Timing& timing) const;
    };

    // `keychain`: the device key in that secret store; none keeps it in memory. `base` must be a valid service
    // origin (see validBase). `steps`: the clock the desktop's adapters were decorated with, if they were. The
    // desktop, the keychain and the clock must outlive the run.
    OneFixRun(LiveDesktop& desktop, const QUrl& base, KeychainBackend* keychain = nullptr,
              StepClock* steps = nullptr);
    ~OneFixRun();
    OneFixRun(const OneFixRun&) = delete;
    OneFixRun& operator=(const OneFixRun&) = delete;

    // The address as the application would accept it from the preferences of this build; nothing otherwise.
    static std::optional<QUrl> validBase(const QString& address);

    // One fix on whatever is in front.
    QCoro::Task<Report> run();

    FixPipeline& pipeline() { return *pipeline_; }

private:
    class TimedReader;
    class TimedClient;
    class RecordingPill;

    // Shared with the sleeper: a wait the pipeline started (the pill's dismissal) may end after this run is gone.
    std::shared_ptr<StepClock> clockHolder_;
    StepClock& clock_;
    std::unique_ptr<InputEnvironment> environment_;
    std::unique_ptr<Sleeper> sleeper_;
    std::unique_ptr<KeyStore> keys_;
    std::unique_ptr<HTTPFixClient> http_;
    std::unique_ptr<TimedClient> client_;
    std::unique_ptr<TimedReader> reader_;
    std::unique_ptr<RecordingPill> pill_;
    std::unique_ptr<FixPipeline> pipeline_;
};

} // namespace mendra
