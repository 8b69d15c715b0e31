/*
 * Wires the program together at launch and runs its fixes and probes. The shortcut, the key
 * trigger and the menu all end in runFix, which collects what is going on, lets FixEntry decide,
 * and starts a live or practice run or passes the press on. The runs are coroutines on shared
 * state: fixTask_, practiceRunning_ and probeTask_ mark what is under way and are cleared at the
 * end of each run. Callbacks handed to services mostly hold a QPointer to the delegate, checked at
 * each call and after each wait, because they can come after it is gone.
 */
#include "shell/AppDelegate.h"

#include "fix/HTTPFixClient.h"
#include "fix/Settings.h"
#include "probe/BoxProbe.h"
#include "probe/ProbeFile.h"
#include "shell/FixEntry.h"
#include "shell/KeepMineOffer.h"
#include "shell/LaunchPlan.h"
#include "shell/ReopenWindow.h"
#include "shell/SoftSound.h"
#include "shell/URLRoute.h"
#include "words/Milestones.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace mendra {

namespace {

// The message of the pill when the device key cannot be kept.
const QString keyProblemMessage = QStringLiteral("Can't save your device key");

// Tells surfaceKeyProblemOnce whether the fix went into the text by replacement or paste; the pill
// is then left alone.
bool landedInPlace(const PipelineOutcome& outcome)
{
    return outcome.kind() == PipelineOutcome::Kind::replaced || outcome.kind() == PipelineOutcome::Kind::pasted;
}

} // namespace

// The later initialisers read services_, not the moved-from argument, and livePill_ comes from
// pill_. Members are initialised in the order of their declaration, so services_ and defaults_
// must stay declared before their users, and pill_ before livePill_.
AppDelegate::AppDelegate(AppServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      defaults_(*services_.defaults),
      log_(*services_.log, LogCategory::app),
      launch_(LaunchArguments::parse(services_.arguments)),
      pill_(*services_.pill, *services_.sleeper),
      livePill_(pill_.party()),
      stats_(*services_.stats),
      corrections_(defaults_)
{
}

AppDelegate::~AppDelegate() = default;

// Created on the first confirmed write of the live pipeline. What the tracker finds out about a
// fix comes back through the callback and is added to the statistics.
KeptTracker& AppDelegate::kept()
{
    if (!kept_) {
        QPointer<AppDelegate> self(this);
        kept_ = std::make_unique<KeptTracker>(*services_.sleeper, [self](KeptClass kept) {
            if (self)
                self->stats_.record(kept);
        });
    }
    return *kept_;
}

// Built when the live pipeline is made. Practice pipelines are not given it, so practice texts
// teach the dictionary nothing here.
LearnTracker& AppDelegate::learner()
{
    if (!learner_)
        learner_ = std::make_unique<LearnTracker>(DictionaryStore(defaults_));
    return *learner_;
}

// Built on first use, whether by the poller, by setup's applyNow or by the menu asking for a
// problem. The trigger's name is read from the preferences at the press, so a live run's log line
// names the choice stored at that moment.
TriggerMonitor& AppDelegate::tapMonitor()
{
    if (!tapMonitor_) {
        QPointer<AppDelegate> self(this);
        tapMonitor_ = services_.makeTapMonitor([self] {
            if (self)
                self->runFix(MendraSettings::tapTrigger(self->defaults_).rawValue());
        });
    }
    return *tapMonitor_;
}

// Joins the poller to the monitor: the first callback tells which trigger is wanted now, the
// second applies it with the trust the poller found and returns whether that was complete. Both
// read the preferences at each call, so a changed trigger needs a sync() and no new poller. With
// the delegate gone they answer "off" and true.
TrustPoller& AppDelegate::trustPoller()
{
    if (!trustPoller_) {
        QPointer<AppDelegate> self(this);
        trustPoller_ = std::make_unique<TrustPoller>(
            *services_.scheduler, [self] {
                return self ? MendraSettings::activeTapTrigger(self->defaults_) : TapTrigger(TapTrigger::off);
            },
            *services_.trust, [self](bool trusted) {
                if (!self)
                    return true;
                const bool complete = self->tapMonitor().apply(MendraSettings::activeTapTrigger(self->defaults_),
                                                               trusted, self->services_.keyboardFamily());
                // The key trigger's problem line may have come or gone.
                self->refreshMenuSoon();
                return complete;
            });
    }
    return *trustPoller_;
}

// The order matters. The shortcut check precedes buildStatusItem, which passes its result to the
// menu; the service is connected before makePipeline, which takes its client from it; the triggers
// are handed to the windows before any of them is opened at the end.
void AppDelegate::applicationDidFinishLaunching()
{
    QPointer<AppDelegate> self(this);

    services_.registerFonts();

    if (services_.hotkeyProbe) {
        shortcutCheck_ = services_.hotkeyProbe->checkCurrent();
        if (shortcutCheck_)
            log_.log(QStringLiteral("shortcut conflict: ")
                     + shortcutCheck_->message(services_.keyboardKind ? services_.keyboardKind()
                                                                      : KeyboardKind::other));
    }

    MendraSettings::migrateFirstPass(defaults_);

    // Without a valid base service_ keeps no client from here. Launch goes on, and makePipeline
    // falls back to the unconfigured client.
    if (const auto base = MendraSettings::apiBase(defaults_, services_.bundleInfo(), MendraBuild::isE2E))
        service_ = services_.connectService(*base);
    else
        log_.error(QStringLiteral("no valid MendraAPIBase in Info.plist: refusing to fix"));

    pipeline_ = makePipeline(*services_.env, *services_.reader, *livePill_, false,
                             [self] { return self ? MendraSettings::language(self->defaults_) : FixLanguage(); });
    // Set on the live pipeline alone, so practice fixes are not followed up as kept or undone
    // text.
    pipeline_->onConfirmedWrite = [self](const std::shared_ptr<TextTarget>& target, const QString& original,
                                         const QString& fixed, TextSpan span) {
        if (self)
            (void)self->kept().track(target, original, fixed, span);
    };

    // Moved before ensureTapTrigger runs, so that it works on the migrated choice and the next log
    // line names that one.
    if (MendraSettings::migrateToSoloTap(defaults_))
        log_.log(QStringLiteral("trigger: moved from double-tap Option to a solo tap of right Option"));
    const TapTrigger trigger = MendraSettings::ensureTapTrigger(defaults_, services_.keyboardFamily());
    log_.log(QStringLiteral("trigger: ") + trigger.rawValue());

    services_.shortcuts->onKeyDown(ShortcutRegistry::Name::fixSelection, [self] {
        if (self)
            self->runFix(triggerHotkey);
    });
    // The probe's switch is read once here: turning it on takes a restart, turning it off is noticed at the
    // next press.
    if (BoxProbe::isEnabled(defaults_)) {
        services_.shortcuts->onKeyDown(ShortcutRegistry::Name::boxProbe, [self] {
            if (self)
                self->runProbe();
        });
    }

    trustPoller().sync();
    // Setup stores triggers and applies them at once when it hands over to Home.
    ShellWindows::Triggers triggers;
    // Two ways to bring a trigger into effect: sync goes through the poller, while applyNow passes
    // it by, asks for the trust itself and sets the monitor within the call.
    triggers.sync = [self] {
        if (self)
            self->trustPoller().sync();
    };
    triggers.applyNow = [self] {
        if (self)
            self->tapMonitor().apply(MendraSettings::activeTapTrigger(self->defaults_),
                                     self->services_.trust->isTrusted(), self->services_.keyboardFamily());
    };
    services_.windows->setTriggers(std::move(triggers));

    const auto resync = [self] {
        if (self)
            self->trustPoller().sync();
    };
    // The handler does not look at which preference changed, so a sync must stay cheap and
    // harmless when the trigger is the same as before.
    connect(&defaults_, &PreferenceStore::changed, this, [self] {
        if (!self)
            return;
        self->trustPoller().sync();
        self->refreshMenuSoon();
    });
    connect(&defaults_, &PreferenceStore::saveProblemChanged, this, [self] {
        if (self)
            self->refreshMenuSoon();
    });
    services_.observeDesktop(resync);

    buildStatusItem();

    // Taken once and used for the trusted build, the log line and the launch plan, so that all
    // three speak of the same state.
    const SetupFacts facts = services_.windows->setupFacts();
    services_.windows->recordTrustedBuild(facts);
    const ShellWindows::LaunchSite site = services_.windows->launchSite();
    // The form of arg() with several texts fills all places in one pass: a path holding "%3" is
    // logged as it is and does not take the value meant for installed.
    log_.log(QStringLiteral("startup: location=%1 path=%2 installed=%3 trusted=%4 tap=%5")
                 .arg(site.location, site.path, logBool(facts.installed), logBool(facts.trusted),
                      logBool(facts.tapWorks)));

    // The plan weighs the facts, the onboarded mark, the launch argument and the eject hint. Its
    // two answers are acted on separately, so one launch can both ensure the login item and open
    // setup.
    const LaunchPlan plan = LaunchPlan::after(facts, defaults_.boolValue(MendraSettings::onboardedKey),
                                              launch_.noOnboarding, services_.windows->ejectHintDue());
    if (plan.ensureLoginItem)
        services_.windows->ensureLoginItem();
    if (plan.openSetup)
        services_.windows->showOnboarding();

    // A first launch started by the desktop for a URL acts on it like a running one.
    if (launch_.url)
        handleURL(*launch_.url);
}

// Text that is no known route is dropped without a word. The window opens on the next turn of the
// event loop, so for a URL given at launch it comes after applicationDidFinishLaunching has
// returned, and after a setup window the launch plan opened.
void AppDelegate::handleURL(const QString& text)
{
    const auto route = URLRoute::of(text);
    if (!route)
        return;
    const URLRoute::Value target = *route;
    QPointer<AppDelegate> self(this);
    QTimer::singleShot(0, this, [self, target] {
        if (!self)
            return;
        if (target == URLRoute::settings)
            self->services_.windows->showSettings();
        else
            self->services_.windows->showOnboarding();
    });
}

void AppDelegate::applicationShouldHandleReopen()
{
    // A window that is already visible is brought to the front and ends it; the setup facts are
    // gathered only when there is none. An icon whose state is unknown counts as not hidden.
    ShellWindows& windows = *services_.windows;
    if (windows.frontFirstVisible())
        return;
    const SetupFacts facts = windows.setupFacts();
    switch (ReopenWindow::choose(facts.installed, defaults_.boolValue(MendraSettings::onboardedKey), facts.granted(),
                                 services_.statusItem->iconHidden().value_or(false))) {
    case ReopenWindow::setup:
        windows.showOnboarding();
        break;
    case ReopenWindow::settings:
        windows.showSettings();
        break;
    case ReopenWindow::home:
        windows.showHome();
        break;
    }
}

void AppDelegate::runFix(const QString& trigger)
{
    // Looked up at each press, since the practice box depends on what is open at that moment. The
    // state passed on holds only flags, so the decision itself touches no window or pipeline.
    std::optional<ShellWindows::PracticeBox> box = services_.windows->practiceTarget();
    FixEntry::State state;
    state.paused = MendraSettings::isPaused(defaults_);
    state.setupWaitsForKey = services_.windows->setupWaitsForKey();
    state.liveRunning = pipeline_ && pipeline_->isRunning();
    state.probeRunning = probeTask_;
    state.practiceRunning = practiceRunning_;
    state.practicePipelineRunning = practicePipeline_ && practicePipeline_->isRunning();
    state.fixTaskExists = fixTask_;
    state.practiceTargetFound = box.has_value();

    // The branches rely on decide() keeping to the state: startPractice needs a box that was
    // found, and the two queue actions need their pipeline to exist, because the pointers are used
    // here without another check.
    switch (FixEntry::decide(state)) {
    case FixEntry::Action::ignore:
        return;
    case FixEntry::Action::tellSetup:
        services_.windows->keyFired();
        return;
    case FixEntry::Action::queueDeeperLive:
        pipeline_->queueDeeper();
        return;
    case FixEntry::Action::queueDeeperPractice:
        practicePipeline_->queueDeeper();
        return;
    case FixEntry::Action::startPractice:
        // Set before the run starts. A QCoro task runs at once up to its first wait, so a run that
        // ends without waiting clears the mark itself; set afterwards, the mark would stay on and
        // later presses would see a practice still running.
        practiceRunning_ = true;
        (void)practiceRun(std::move(*box));
        return;
    case FixEntry::Action::startLive:
        // Marked first for the same reason as a practice run; liveRun clears it.
        fixTask_ = true;
        (void)liveRun(trigger);
        return;
    }
}

// Takes the trigger by value, because the caller's text may be gone by the time the fix is done
// and the name is logged. After the wait nothing of the delegate is touched until self is checked.
QCoro::Task<void> AppDelegate::liveRun(QString trigger)
{
    QPointer<AppDelegate> self(this);
    const PipelineOutcome outcome = co_await runWithEsc(*pipeline_);
    if (!self)
        co_return;
    logOutcome(trigger, outcome);
    surfaceKeyProblemOnce(outcome);
    fixTask_ = false;
    refreshMenuSoon();
}

QCoro::Task<void> AppDelegate::practiceRun(ShellWindows::PracticeBox box)
{
    QPointer<AppDelegate> self(this);
    // Read now, because the box is moved into practiceBox_ below.
    const bool setupBox = box.isSetupBox;
    // The previous practice pipeline goes before the adapters it reads.
    practicePipeline_.reset();
    // Box and pill are members, not locals: the new pipeline works on references to them, and it
    // stays after the run until the next practice replaces it.
    practiceBox_ = std::move(box);
    practicePill_ = pill_.party();
    practicePipeline_ = makePipeline(*practiceBox_->env, *practiceBox_->reader, *practicePill_, true,
                                     [] { return FixLanguage(FixLanguage::auto_); });
    if (services_.setPillAnchor)
        services_.setPillAnchor(practiceBox_->anchor);

    const PipelineOutcome outcome = co_await runWithEsc(*practicePipeline_);
    if (!self)
        co_return;
    logOutcome(QString(triggerPractice), outcome);
    // The kind is tested first, so replace() is asked only of an outcome that is a replacement.
    const bool confirmed = outcome.kind() == PipelineOutcome::Kind::replaced
        && outcome.replace().kind() == ReplaceOutcome::Kind::confirmed;
    // A text that needed no change also counts as a successful try. A pasted fix or an unconfirmed
    // replacement does not, and setup goes on waiting.
    if (setupBox && (confirmed || outcome.kind() == PipelineOutcome::Kind::unchanged))
        services_.windows->tryFixed();
    if (services_.setPillAnchor)
        services_.setPillAnchor({});
    practiceRunning_ = false;
}

// The first callback removes the handler. As it is registered only at launch, the shortcut then
// does nothing until the program starts again; the second callback goes on to the probe.
void AppDelegate::runProbe()
{
    BoxProbe::press(
        defaults_,
        [this] {
            services_.shortcuts->removeHandler(ShortcutRegistry::Name::boxProbe);
            log_.log(QStringLiteral("probe off: shortcut unregistered"));
        },
        [this] { startProbe(); });
}

// Does nothing while a probe, a live fix or a practice is under way, or when no program is in
// front. Only the process id goes on to the run.
void AppDelegate::startProbe()
{
    if (probeTask_ || fixTask_ || practiceRunning_ || (pipeline_ && pipeline_->isRunning()))
        return;
    const std::optional<AppIdentity> front = services_.env->frontmostApp();
    if (!front)
        return;
    probeTask_ = true;
    (void)probeRun(front->pid);
}

QCoro::Task<void> AppDelegate::probeRun(qint32 pid)
{
    QPointer<AppDelegate> self(this);
    const ProbeReport report = co_await services_.runProbe(pid);
    if (!self)
        co_return;
    // Stays empty both when there is no folder and when writing fails; either way the log and the
    // notice say that nothing was saved.
    std::optional<QString> saved;
    if (const std::optional<QString> folder = services_.probeFolder()) {
        const auto written = ProbeFile::write(report, *folder, QDateTime::currentDateTimeUtc());
        if (written)
            saved = written.value();
    }
    // The report's name goes to the log, never what it holds; nor its folder, which names the user's home.
    const QString status = rawValue(report.status);
    if (saved) {
        log_.log(QStringLiteral("probe saved status=") + status);
        // For a report at "/home/me/probes/a.json" the log gets "a.json".
        log_.log(QStringLiteral("probe report: ") + QFileInfo(*saved).fileName());
    } else {
        log_.error(QStringLiteral("probe not saved status=") + status);
    }
    pill_.showNotice(PillState::error(saved ? BoxProbe::savedMessage : BoxProbe::notSavedMessage));
    // The mark is held until the notice has had its time, so a second probe cannot start meanwhile
    // and put its own notice over this one.
    co_await services_.sleeper->sleep(SharedPill::noticeMs);
    if (self)
        probeTask_ = false;
}

// Runs a pipeline with Escape watched for as long as the run lasts. One that is already running is
// called without a second watch, as the first caller has its own. After the wait only locals are
// used, so this part does not need the delegate to be alive still.
QCoro::Task<PipelineOutcome> AppDelegate::runWithEsc(FixPipeline& pipeline)
{
    if (pipeline.isRunning())
        co_return co_await pipeline.run();
    QPointer<FixPipeline> watched(&pipeline);
    // Escape counts only while the request is out: the late answer is then dropped and the run ends cancelled.
    const EscapeMonitor::Stop stop = services_.escape->watch([watched] {
        if (watched && watched->isCancellable())
            watched->cancel();
    });
    PipelineOutcome outcome = co_await pipeline.run();
    stop();
    co_return outcome;
}

// Called once at launch, after the shortcut check it passes on. The problem callbacks are asked
// afresh each time, so the menu can show a problem that appears later; without a client or a
// storage check there is none to tell.
void AppDelegate::buildStatusItem()
{
    QPointer<AppDelegate> self(this);
    StatusMenu::Services menu;
    menu.defaults = &defaults_;
    menu.stats = &stats_;
    menu.item = services_.statusItem;
    menu.windows = services_.windows;
    menu.keepMine = services_.keepMine;
    menu.loginItem = services_.loginItem;
    menu.shortcuts = services_.shortcuts;
    menu.focus = services_.focus;
    menu.scheduler = services_.scheduler;
    menu.log = services_.log;
    menu.ownPid = QCoreApplication::applicationPid();
    menu.fix = [self] {
        if (self)
            self->runFix(triggerMenu);
    };
    menu.syncTriggers = [self] {
        if (self)
            self->trustPoller().sync();
    };
    menu.keyTriggerProblem = [self]() -> std::optional<QString> {
        return self ? self->tapMonitor().keyTriggerProblem() : std::nullopt;
    };
    menu.keyStorageProblem = [self]() -> std::optional<QString> {
        if (!self || !self->service_.client || !self->service_.keyStorageProblem)
            return std::nullopt;
        return self->service_.keyStorageProblem();
    };
    menu.quit = services_.quit;
    statusMenu_ = std::make_unique<StatusMenu>(std::move(menu), shortcutCheck_);
    statusMenu_->build();
}

void AppDelegate::refreshMenuSoon()
{
    // Trigger syncs start before the menu is built, so a refresh may be asked for too early; it is
    // then dropped.
    if (statusMenu_)
        statusMenu_->refreshSoon();
}

void AppDelegate::logOutcome(const QString& trigger, const PipelineOutcome& outcome)
{
    log_.log(QStringLiteral("fix trigger=%1 outcome=%2").arg(trigger, outcome.toString()));
}

// Called after each live fix, but acts on the first problem only. The mark is set before the
// outcome is looked at: if that first fix landed in place, the problem is just logged, and later
// fixes do not bring up the pill.
void AppDelegate::surfaceKeyProblemOnce(const PipelineOutcome& outcome)
{
    if (keyProblemShown_ || !service_.client || !service_.keyStorageProblem)
        return;
    const auto problem = service_.keyStorageProblem();
    if (!problem)
        return;
    keyProblemShown_ = true;
    log_.error(QStringLiteral("device key storage: ") + *problem);
    if (landedInPlace(outcome))
        return;
    // Taken down only if nothing else was shown meanwhile: a fix started within the two seconds keeps its pill.
    pill_.showNotice(PillState::error(keyProblemMessage));
}

// Builds live and practice pipelines alike. The environment, reader, pill and client are passed by
// reference and must outlive the result. Both kinds count words, record corrections and signal a
// landed fix; learning and the offer after delivery belong to live ones.
std::unique_ptr<FixPipeline> AppDelegate::makePipeline(InputEnvironment& env, SelectionReader& reader,
                                                       PillPresenter& pill, bool practice,
                                                       std::function<FixLanguage()> language)
{
    FixClient* client = service_.client.get();
    if (!client) {
        // One stand-by client serves all pipelines made without a service, and is kept as a member
        // so that it outlives them.
        if (!unconfigured_)
            unconfigured_ = std::make_unique<UnconfiguredFixClient>();
        client = unconfigured_.get();
    }
    auto pipeline = std::make_unique<FixPipeline>(env, reader, *services_.clipboard, *client, pill,
                                                  *services_.sleeper, FixPipeline::Timing{}, std::move(language));
    QPointer<AppDelegate> self(this);
    PreferenceStore* defaults = &defaults_;
    // Settings are passed as functions and not as values, so a change in the preferences reaches
    // the long-lived live pipeline without building it again.
    pipeline->keepWords = [defaults] { return MendraSettings::keepWords(*defaults); };
    pipeline->startPass = [defaults] { return MendraSettings::firstPass(*defaults).rawValue(); };
    pipeline->deeperHintShown = [defaults] { return defaults->boolValue(MendraSettings::deeperHintShownKey); };
    pipeline->markDeeperHintShown = [defaults] { defaults->setBool(MendraSettings::deeperHintShownKey, true); };
    if (!practice) {
        pipeline->learner = &learner();
        pipeline->onDelivered = [self](const QString& original, const QString& fixed, const std::optional<QString>&,
                                       const std::optional<FixPipeline::Written>& written, bool,
                                       const QStringList& learned) {
            if (self)
                self->delivered(original, fixed, written, learned);
        };
    }
    pipeline->recordStats = [self](qint64 wordsChecked, qint64 corrections) {
        if (self)
            self->recordUsage(wordsChecked, corrections);
    };
    pipeline->recordCorrections = [self](const QList<WordChange>& changes) {
        if (self)
            self->corrections_.record(changes);
    };
    pipeline->showStatus = [defaults] { return MendraSettings::showStatus(*defaults); };
    pipeline->isPractice = practice;
    pipeline->onFixed = [self] {
        if (self)
            self->fixLanded();
    };
    return pipeline;
}

void AppDelegate::recordUsage(qint64 wordsChecked, qint64 corrections)
{
    // The streak has to be read on both sides of record(). If the fix lifts it from 6 to 7 days,
    // toPost gets 6 and 7; the next fix that day gives 7 and 7, which shows that nothing new was
    // reached.
    const qint64 before = stats_.streak().days;
    stats_.record(wordsChecked, corrections);
    const qint64 after = stats_.streak().days;
    if (const auto text = MilestoneNotice::toPost(before, after, defaults_))
        services_.notifier->post(*text);
}

// Runs for practice fixes as well as live ones, since makePipeline sets onFixed on both.
void AppDelegate::fixLanded()
{
    SoftSound::playIfOn(defaults_, *services_.sound);
    services_.statusItem->playSettle();
}

// A fix without a written place is still offered, with a null target and no span; the two are
// either both there or both missing.
void AppDelegate::delivered(const QString& original, const QString& fixed,
                            const std::optional<FixPipeline::Written>& written, const QStringList& learned)
{
    KeepMineOffer::offer(*services_.keepMine, defaults_, original, fixed, written ? written->target : nullptr,
                         written ? std::optional<TextSpan>(written->span) : std::nullopt, learned);
}

} // namespace mendra
