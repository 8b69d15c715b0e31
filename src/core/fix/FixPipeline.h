#pragma once
#include "fix/Clipboard.h"
#include "fix/Escalation.h"
#include "fix/FixClient.h"
#include "fix/FixEndings.h"
#include "fix/FixPipelineTiming.h"
#include "fix/InputEnvironment.h"
#include "fix/PipelineOutcome.h"
#include "fix/SelectionReader.h"
#include "fix/SelectionSnapshot.h"
#include "shell/PillPresenter.h"
#include "support/CancelToken.h"
#include "support/Sleeper.h"
#include "words/LearnTracker.h"
#include "words/WordChanges.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace mendra {

// The orchestrator of one fix: waits for the trigger's modifiers, reads the selection, refuses what it should not
// send, picks the pass, sends the request, writes the fix back by the best route the reader offered, tells the
// hooks, and shows the outcome in the pill. One class serves the live application and a practice run; they
// differ in their adapters, their hooks and isPractice. Logs nothing and never throws: every failure is an
// outcome. The adapters must outlive the pipeline and the notices it leaves on screen. GUI thread only.
class FixPipeline final : public QObject {
    Q_OBJECT
public:
    using Timing = FixPipelineTiming;

    // Where a fix was written in place.
    struct Written {
        std::shared_ptr<TextTarget> target;
        TextSpan span;
    };

    FixPipeline(InputEnvironment& env, SelectionReader& reader, Clipboard& clipboard, FixClient& client,
                PillPresenter& pill, Sleeper& sleeper, Timing timing, std::function<FixLanguage()> language);
    ~FixPipeline() override;

    // One fix, then the one deeper pass queued meanwhile; busy at once while a run is in progress.
    QCoro::Task<PipelineOutcome> run();
    // While a run is in progress: the trigger fired again.
    void queueDeeper();
    // While a run is in progress: the user asked to cancel. The request's cancel token fires, so a client that
    // honours it ends at once; whatever answer still arrives is discarded.
    void cancel();
    bool isRunning() const { return running_; }
    // True only while the request is out; the shell offers Escape only then.
    bool isCancellable() const { return running_ && requestInFlight_; }

    // Configuration and hooks; each default is harmless (count nothing, keep no words, start at pass 1, never
    // show the tap-again hint).
    Timing timing;
    std::function<FixLanguage()> language;
    std::function<QStringList()> keepWords = [] { return QStringList(); };
    LearnTracker* learner = nullptr;
    // Told when a fix has landed: original, fixed, bundle identifier, where it was written, learnable, learned.
    std::function<void(const QString&, const QString&, const std::optional<QString>&, const std::optional<Written>&,
                       bool, const QStringList&)>
        onDelivered;
    std::function<void(qint64 wordsChecked, qint64 changedWords)> recordStats = [](qint64, qint64) {};
    std::function<void(const QList<WordChange>&)> recordCorrections = [](const QList<WordChange>&) {};
    std::function<bool()> showStatus = [] { return true; };
    // Told of each fix written in place and read back: target, original, fixed, span.
    std::function<void(const std::shared_ptr<TextTarget>&, const QString&, const QString&, TextSpan)>
        onConfirmedWrite;
    std::function<void()> onFixed = [] {};
    bool isPractice = false;
    std::function<qint64()> startPass = [] { return qint64(1); };
    // Seconds since 1970.
    std::function<double()> now;
    std::function<bool()> deeperHintShown = [] { return true; };
    std::function<void()> markDeeperHintShown = [] {};

    // Outlive runs: the basis of a deeper pass, and the deepest pass the service is believed to apply.
    std::optional<LastFix> lastFix;
    qint64 deepestPass = Escalation::deepest;

private:
    struct Run;

    QCoro::Task<PipelineOutcome> runPressBody();
    QCoro::Task<PipelineOutcome> pressBody(Run& run);
    QCoro::Task<PipelineOutcome> answer(Run& run, FixResult result);
    QCoro::Task<PipelineOutcome> write(Run& run);
    QCoro::Task<PipelineOutcome> accessibilityWrite(Run& run);
    QCoro::Task<PipelineOutcome> selectionValueWrite(Run& run);
    QCoro::Task<PipelineOutcome> pasteFallback(Run& run);

    PipelineOutcome finishPaste(Run& run, const PasteWriteResult& result);
    PipelineOutcome finishRoute(Run& run, const FixEndings::RouteRow& row, bool byPaste,
                                const std::optional<Written>& written);
    PipelineOutcome copyInstead(Run& run, std::optional<CopyReason> reason);
    void count(const Run& run);
    void delivered(const Run& run, const std::optional<Written>& written, bool learnable);

    void showWorking();
    std::optional<SelectionSnapshot> reselectLastFix();
    bool isFocusedNow(const TextTarget& target);
    PipelineOutcome finish(const FixEnding& ending);
    PipelineOutcome finish(FixEndings::Stop stop) { return finish(FixEndings::ending(stop)); }
    PillState passState(const PillState& state);
    void putCaretBack();
    void record(const PipelineOutcome& outcome);

    InputEnvironment& env_;
    SelectionReader& reader_;
    Clipboard& clipboard_;
    FixClient& client_;
    PillPresenter& pill_;
    Sleeper& sleeper_;

    bool deeperQueued_ = false;
    std::optional<LastFix> pending_;
    std::optional<QString> pendingReplacement_;
    qint64 currentPass_ = 0;
    qint64 labelPass_ = 0;
    std::optional<CancelToken> failsafe_;
    bool workingShown_ = false;
    bool pillUp_ = false;
    bool running_ = false;
    bool cancelRequested_ = false;
    bool requestInFlight_ = false;
    qint64 dismissToken_ = 0;
    // Fired by cancel(); handed to the client with the request.
    CancelToken requestCancel_;
    // The span a deeper pass selected again, on the target it selected it in, until the run ends.
    std::optional<Written> reselected_;
    // Fired when the pipeline goes, so that its pending notices stop waiting.
    CancelToken lifetime_;
};

} // namespace mendra
