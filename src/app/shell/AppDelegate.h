#pragma once
#include "shell/AppServices.h"

#include "fix/FixPipeline.h"
#include "shell/SharedPill.h"
#include "shell/StatusMenu.h"
#include "shell/LaunchArguments.h"
#include "triggers/ShortcutConflict.h"
#include "triggers/TrustPoller.h"
#include "words/CorrectionTally.h"
#include "words/FixStats.h"
#include "words/KeptTracker.h"
#include "words/LearnTracker.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace mendra {

// The one object that owns, for the life of the process, everything long-lived: the fix client, the live
// pipeline, the trigger monitor and trust poller, the pill, the usage and word stores and the status item. It
// runs start-up, turns every trigger into a fix, and answers URLs and reopen requests. GUI thread only.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    static constexpr QLatin1StringView triggerHotkey{"hotkey"};
    static constexpr QLatin1StringView triggerMenu{"menu"};
    static constexpr QLatin1StringView triggerPractice{"practice"};

    explicit AppDelegate(AppServices services, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Start-up, once the event loop runs.
    void applicationDidFinishLaunching();
    // A URL handed over by the desktop; acted on at the next turn of the event loop.
    void handleURL(const QString& text);
    // The user opened the program again while it runs.
    void applicationShouldHandleReopen();

    // The one entry of every trigger; the name reaches only the log line.
    void runFix(const QString& trigger);

    // The probe shortcut's handler: a probe of the application in front while the probe's switch is on; once
    // the switch is off, the shortcut goes until the next launch.
    void runProbe();
    // Probes the application in front and saves the report, unless a fix, a practice run or a probe is under way.
    void startProbe();

    // For the shell's own windows and tests.
    FixPipeline* pipeline() const { return pipeline_.get(); }
    FixPipeline* practicePipeline() const { return practicePipeline_.get(); }
    bool isFixTaskRunning() const { return fixTask_; }
    bool isPracticeRunning() const { return practiceRunning_; }
    bool isProbeRunning() const { return probeTask_; }
    const std::optional<ShortcutCheck>& shortcutCheck() const { return shortcutCheck_; }
    TrustPoller& trustPoller();
    TriggerMonitor& tapMonitor();
    // Built at launch.
    StatusMenu* statusMenu() const { return statusMenu_.get(); }

private:
    std::unique_ptr<FixPipeline> makePipeline(InputEnvironment& env, SelectionReader& reader, PillPresenter& pill,
                                              bool practice, std::function<FixLanguage()> language);
    QCoro::Task<PipelineOutcome> runWithEsc(FixPipeline& pipeline);
    QCoro::Task<void> liveRun(QString trigger);
    QCoro::Task<void> practiceRun(ShellWindows::PracticeBox box);
    QCoro::Task<void> probeRun(qint32 pid);
    void surfaceKeyProblemOnce(const PipelineOutcome& outcome);
    void recordUsage(qint64 wordsChecked, qint64 corrections);
    void fixLanded();
    void delivered(const QString& original, const QString& fixed, const std::optional<FixPipeline::Written>& written,
                   const QStringList& learned);
    KeptTracker& kept();
    LearnTracker& learner();
    void logOutcome(const QString& trigger, const PipelineOutcome& outcome);
    void buildStatusItem();
    void refreshMenuSoon();

    AppServices services_;
    PreferenceStore& defaults_;
    Logger log_;
    LaunchArguments launch_;
    SharedPill pill_;
    std::unique_ptr<SharedPill::Party> livePill_;     // the live pipeline shows through it
    std::unique_ptr<SharedPill::Party> practicePill_; // the latest practice pipeline shows through it
    FixStats& stats_;
    CorrectionTally corrections_;
    std::unique_ptr<KeptTracker> kept_;
    FixService service_;
    std::unique_ptr<FixClient> unconfigured_;
    std::unique_ptr<FixPipeline> pipeline_;
    std::unique_ptr<LearnTracker> learner_;
    std::unique_ptr<FixPipeline> practicePipeline_;
    std::optional<ShellWindows::PracticeBox> practiceBox_; // the adapters of the practice pipeline
    bool practiceRunning_ = false;
    bool fixTask_ = false;
    bool probeTask_ = false; // a probe runs or its result is still on show
    std::unique_ptr<TriggerMonitor> tapMonitor_;
    std::unique_ptr<TrustPoller> trustPoller_;
    std::optional<ShortcutCheck> shortcutCheck_;
    std::unique_ptr<StatusMenu> statusMenu_;
    bool keyProblemShown_ = false;
};

} // namespace mendra
