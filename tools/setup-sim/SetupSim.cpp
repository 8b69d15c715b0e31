/*
 * Turns script lines into calls on the setup model and writes what follows as a transcript. Each
 * command first moves the clock, which runs the window ticks, polls and key deadlines due by then,
 * and only then acts on the model. The model answers through callbacks that queue effects and
 * shell lines; report compares the flow with a copy taken before the call, then prints and empties
 * those queues. A relaunch asked for by an effect waits until the model call has returned, because
 * it destroys the model. Preferences, facts and the clock outlive a relaunch; the model and the
 * access requester do not.
 */
#include "SetupSim.h"

#include "fix/Settings.h"
#include "setup/SetupCopy.h"
#include "setup/TriggerRoute.h"
#include "shell/LaunchPlan.h"

#include <QDir>
#include <QJsonDocument>

#include <algorithm>

namespace mendra::sim {

// A negative delay counts as zero, so work is never due before the present. The running number
// keeps pieces due at the same moment in the order they were added.
void Timeline::after(double seconds, std::function<void()> work)
{
    pending_.push_back({now_ + std::max(0.0, seconds), next_++, std::move(work)});
}

void Timeline::advanceTo(double time)
{
    // The earliest piece is looked up afresh each round because work may add more work. A tick
    // that renews itself every second from 0 runs at 1, 2 and 3 within a single advanceTo(3.5),
    // and its next one, due at 4, stays pending.
    for (;;) {
        const auto next = std::min_element(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
            return a.at < b.at || (a.at == b.at && a.order < b.order);
        });
        if (next == pending_.end() || next->at > time)
            break;
        // The piece is taken out of the list before it runs: its work may call after(), which can
        // reallocate the vector and would leave the iterator dangling.
        const Pending item = std::move(*next);
        pending_.erase(next);
        now_ = std::max(now_, item.at);
        item.work();
    }
    // With nothing left to run the clock still moves on to the asked time, and a time already past
    // leaves it where it is.
    now_ = std::max(now_, time);
}

// The key probe of the setup window, fed by the script.
class SetupSim::Probe final : public KeyProbe {
public:
    explicit Probe(const Timeline& time) : time_(time) {}
    bool start(Handlers handlers) override
    {
        // Starting only keeps the handlers and raises a flag. Key events reach them when the
        // script's key, flags and click commands call them, and those commands check isRunning
        // first.
        handlers_ = std::move(handlers);
        running_ = true;
        return true;
    }
    void stop() override { running_ = false; }
    bool isRunning() const override { return running_; }
    double now() const override { return time_.now(); }
    // The simulated desktop holds no key.
    bool desktopHolds(quint16) override { return false; }

    const Handlers& handlers() const { return handlers_; }
    // keyCommand enters each key's press here with the handler's answer, and then its release.
    ClaimedKey claimed;

private:
    // Refers to the simulator's own clock, which is declared before the probe there and so is
    // destroyed after it.
    const Timeline& time_;
    Handlers handlers_;
    bool running_ = false;
};

// The desktop's side of asking for access: says what the program asked for.
class SetupSim::Permission final : public PermissionAPI {
public:
    explicit Permission(std::function<void(const QString&)> say) : say_(std::move(say)) {}
    void prompt() override { say_(QStringLiteral("the desktop is asked to switch accessibility on")); }
    void openPane() override { say_(QStringLiteral("the desktop's accessibility settings open")); }

private:
    std::function<void(const QString&)> say_;
};

namespace {

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// Takes exactly "yes" or "no". A fact written without "=" arrives as empty text and gives no
// value, which makes its line unreadable.
std::optional<bool> parseYesNo(const QString& text)
{
    if (text == u"yes")
        return true;
    if (text == u"no")
        return false;
    return std::nullopt;
}

QString joinedDescriptions(const QList<SetupEffect>& effects)
{
    QStringList names;
    for (const SetupEffect& effect : effects)
        names << effect.description();
    return names.join(QStringLiteral(", "));
}

QString gapNames(const std::vector<PermissionGap>& gaps)
{
    QStringList names;
    for (const PermissionGap gap : gaps)
        names << (gap == PermissionGap::accessibility ? QStringLiteral("accessibility") : QStringLiteral("keyAccess"));
    return names.join(QStringLiteral(", "));
}

qint16 keyboardType(KeyboardKind kind)
{
    // A generic PC keyboard type, or any other (taken as an Apple keyboard).
    return kind == KeyboardKind::other ? 40 : 45;
}

} // namespace

SetupSim::SetupSim(PreferenceStore& defaults, Options options, QTextStream& out)
    : defaults_(defaults), options_(std::move(options)), out_(out)
{
    tap_ = std::make_unique<Probe>(time_);
    permission_ = std::make_unique<Permission>([this](const QString& text) { say(text); });
    // Deadlines of the key probe go onto the simulated clock, so they come due only when a script
    // line moves time past them.
    keyProbe_ = std::make_unique<SetupKeyProbe>(*tap_, defaults_, [this](double seconds, std::function<void()> work) {
        time_.after(seconds, [this, work] {
            // Without a model there is no flow to compare with, so the work runs without a report.
            if (!model_) {
                work();
                return;
            }
            const SetupFlow before = model_->flow();
            work();
            report(QStringLiteral("tap deadline"), before);
        });
    });
}

// Defined here because the unique_ptr members need the full types of Probe and Permission to
// delete them, and the header only declares those.
SetupSim::~SetupSim() = default;

// Lines are held back, not printed, since they arise in the middle of a model call, before the
// event's own line is written. flushShell puts them beneath it.
void SetupSim::say(const QString& text)
{
    shell_ << text;
}

void SetupSim::flushShell()
{
    for (const QString& line : std::exchange(shell_, {}))
        out_ << QStringLiteral("%1    shell: %2\n").arg(time_.now(), 7, 'f', 2).arg(line);
}

// The text also decides in report whether an event changed something, so a state left out here can
// go unnoticed in the transcript. Both flows are described at the same present time there, so the
// passing of time alone does not make them differ.
QString SetupSim::describe(const SetupFlow& flow) const
{
    QString text = QStringLiteral("step=") + rawValue(flow.current());
    if (flow.reached() != flow.current())
        text += QStringLiteral(" reached=") + rawValue(flow.reached());
    if (!flow.missing().empty())
        text += QStringLiteral(" gaps=[") + gapNames(flow.missing()) + u']';
    if (const auto help = flow.fixKind(time_.now()))
        text += *help == FixKind::staleGrant ? QStringLiteral(" help=staleGrant") : QStringLiteral(" help=checkSwitch");
    if (flow.recorder().candidate)
        text += QStringLiteral(" candidate=") + flow.recorder().candidate->instruction(flow.keyboard());
    if (flow.current() == SetupStep::shortcut && flow.keyWorked())
        text += QStringLiteral(" keyWorked");
    if (flow.current() == SetupStep::tryIt && flow.celebrating())
        text += QStringLiteral(" celebrating");
    if (flow.isComplete())
        text += QStringLiteral(" complete");
    return text;
}

// Needs a model, and a copy of its flow taken before the event. Effects and shell lines gathered
// since the last report count as a change even when the flow reads the same.
void SetupSim::report(const QString& event, const SetupFlow& before, bool always)
{
    const SetupFlow& flow = model_->flow();
    const bool quiet = describe(flow) == describe(before) && flow.recorderMessage() == before.recorderMessage()
        && effects_.isEmpty() && shell_.isEmpty();
    // A silent event may still have stored another step, so the saved step is checked on this path
    // too.
    if (quiet && !always) {
        noteSaved();
        return;
    }
    QString line = QStringLiteral("%1  %2 ").arg(time_.now(), 7, 'f', 2).arg(event, -16) + describe(flow);
    // Emptying the list while printing it keeps these effects out of the next event's line.
    if (!effects_.isEmpty())
        line += QStringLiteral(" effects=[") + joinedDescriptions(std::exchange(effects_, {})) + u']';
    out_ << line << '\n';
    // A recorder message is printed when it appears or changes, not again on every event while it
    // stands.
    if (flow.recorderMessage() && flow.recorderMessage() != before.recorderMessage())
        out_ << QStringLiteral("%1    message: %2\n").arg(time_.now(), 7, 'f', 2).arg(*flow.recorderMessage());
    flushShell();
    noteSaved();
}

// Compares the stored step with the one last seen, so a step is printed once however often it is
// saved. A step that has been removed shows as "(none)".
void SetupSim::noteSaved()
{
    const auto saved = defaults_.string(SetupFlow::stepKey);
    if (saved != savedBefore_) {
        out_ << QStringLiteral("%1    saved: %2=%3\n")
                    .arg(time_.now(), 7, 'f', 2)
                    .arg(SetupFlow::stepKey)
                    .arg(saved.value_or(QStringLiteral("(none)")));
        savedBefore_ = saved;
    }
}

bool SetupSim::run(const QString& script)
{
    savedBefore_ = defaults_.string(SetupFlow::stepKey);
    out_ << QStringLiteral("start: %1=%2 %3=%4\n")
                .arg(SetupFlow::stepKey)
                .arg(savedBefore_.value_or(QStringLiteral("(none)")))
                .arg(MendraSettings::onboardedKey)
                .arg(yesNo(defaults_.boolValue(MendraSettings::onboardedKey)));
    int number = 0;
    for (const QString& raw : script.split(u'\n')) {
        ++number;
        // Cuts the comment off and squeezes white space to single spaces, so the split below gives
        // no empty words. Line numbers count blank and comment lines as well.
        const QString text = raw.section(u'#', 0, 0).simplified();
        if (text.isEmpty())
            continue;
        const QStringList words = text.split(u' ');
        bool ok = false;
        const double time = words[0].toDouble(&ok);
        // The checks run left to right, so command is reached only with a readable time that is
        // not before the clock and with at least one word after it. A time equal to the clock is
        // allowed, which lets several commands share a moment.
        if (!ok || time < time_.now() || words.size() < 2 || !command(time, words.mid(1))) {
            out_ << QStringLiteral("line %1: cannot read \"%2\"\n").arg(number).arg(text);
            return false;
        }
    }
    out_ << "preferences:\n";
    // Sorted so that the listing does not depend on the order in which the store gives its keys.
    QStringList keys = defaults_.keys();
    keys.sort();
    // Each value is wrapped in a one-element array to be written as JSON, and the brackets are
    // then cut off: ["build-1"] becomes "build-1", with its quotes kept.
    for (const QString& key : keys)
        out_ << QStringLiteral("  %1 = %2\n")
                    .arg(key, QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{defaults_.object(key)})
                                                    .toJson(QJsonDocument::Compact)
                                                    .chopped(1)
                                                    .mid(1)));
    return true;
}

bool SetupSim::command(double time, const QStringList& words)
{
    // Work due up to and including this time runs before the command. With a tick due at 5, a
    // command at 5 sees the flow after that tick.
    time_.advanceTo(time);
    const QString& verb = words[0];
    const QStringList args = words.mid(1);
    if (verb == u"facts") {
        // Facts are set one by one as they are read and those not named keep their value. A bad
        // argument ends the run, with the ones before it already set.
        for (const QString& arg : args) {
            const auto value = parseYesNo(arg.section(u'=', 1));
            const QString name = arg.section(u'=', 0, 0);
            if (!value)
                return false;
            if (name == u"installed")
                facts_.installed = *value;
            else if (name == u"trusted")
                facts_.trusted = *value;
            else if (name == u"tap")
                facts_.tapWorks = *value;
            else
                return false;
        }
        out_ << QStringLiteral("%1  facts: installed=%2 trusted=%3 tap=%4\n")
                    .arg(time_.now(), 7, 'f', 2)
                    .arg(yesNo(facts_.installed), yesNo(facts_.trusted), yesNo(facts_.tapWorks));
        return true;
    }
    if (verb == u"keyboard" && args.size() == 1 && (args[0] == u"apple" || args[0] == u"other")) {
        keyboard_ = args[0] == u"apple" ? KeyboardKind::apple : KeyboardKind::other;
        return true;
    }
    // The facts and keyboard commands have returned by now; of the rest, only key and flags take
    // arguments.
    if (!args.isEmpty() && verb != u"key" && verb != u"flags")
        return false;
    if (verb == u"launch") {
        launch();
        return true;
    }
    if (verb == u"open") {
        showSetup(QStringLiteral("open"));
        return true;
    }
    if (verb == u"wait")
        return true;
    if (verb == u"trigger") {
        // The model stays in place after its window closes, so an open window has to be checked as
        // well as the step.
        const bool listening = windowOpen_ && model_ && model_->flow().current() == SetupStep::shortcut;
        if (TriggerRoutes::route(false, listening) != TriggerRoute::lightKeycap) {
            // This only prints which kind of fix would run. The script tells the model that a
            // practice fix landed with a separate "fixed" command.
            const bool practice = windowOpen_ && model_ && model_->flow().current() == SetupStep::tryIt
                && !model_->flow().celebrating();
            out_ << QStringLiteral("%1  trigger          %2\n")
                        .arg(time_.now(), 7, 'f', 2)
                        .arg(practice ? QStringLiteral("a practice fix runs on the setup window's sentence")
                                      : QStringLiteral("a fix runs"));
            return true;
        }
        const SetupFlow before = model_->flow();
        model_->keyFired();
        report(QStringLiteral("trigger"), before, true);
        return true;
    }
    if (!windowOpen_ || !model_) {
        out_ << QStringLiteral("%1  %2 the setup window is closed\n").arg(time_.now(), 7, 'f', 2).arg(verb, -16);
        // A command meant for the window is noted and skipped while the window is closed, and the
        // script goes on. Any other word makes the line unreadable.
        return verb == u"poll" || verb == u"recheck" || verb == u"active" || verb == u"primary" || verb == u"skip"
            || verb == u"reset" || verb == u"restart" || verb == u"fixed" || verb == u"key" || verb == u"flags"
            || verb == u"click" || verb == u"close";
    }
    const SetupFlow before = model_->flow();
    QString event = verb;
    if (verb == u"poll")
        model_->poll();
    else if (verb == u"recheck")
        model_->recheck();
    else if (verb == u"active")
        model_->becameActive();
    else if (verb == u"primary")
        model_->primary();
    else if (verb == u"skip")
        model_->skipTry();
    else if (verb == u"reset")
        model_->resetTrigger();
    else if (verb == u"restart")
        model_->restart();
    else if (verb == u"fixed")
        model_->tryFixed();
    else if (verb == u"close") {
        // Closing prints its own line and skips report, since the flow itself is not touched.
        closeSetup();
        out_ << QStringLiteral("%1  close            the setup window closes\n").arg(time_.now(), 7, 'f', 2);
        flushShell();
        return true;
    } else if (verb == u"click") {
        if (tap_->isRunning())
            tap_->handlers().onInterrupt();
    } else if (verb == u"key") {
        if (!keyCommand(args, event))
            return false;
    } else if (verb == u"flags") {
        bool codeOk = false;
        bool flagsOk = false;
        if (args.size() != 2)
            return false;
        // The code is decimal and must fit 16 bits, while the flags are hexadecimal: "flags 10 10"
        // gives code 10 and flags 16.
        const quint16 code = args[0].toUShort(&codeOk);
        const EventFlags flags = args[1].toULongLong(&flagsOk, 16);
        if (!codeOk || !flagsOk)
            return false;
        event = QStringLiteral("flags %1 %2").arg(code).arg(args[1]);
        if (tap_->isRunning())
            tap_->handlers().onFlags(code, flags, keyboardType(keyboard_), time_.now());
        else
            event += QStringLiteral(" (not listening)");
    } else {
        return false;
    }
    report(event, before, true);
    // Effects run inside a model call, and a relaunch destroys the model. It therefore waits until
    // that call has returned and report has read the flow.
    if (relaunchPending_) {
        relaunchPending_ = false;
        relaunch();
    }
    return true;
}

// Returns false only for arguments it cannot read; a key pressed while the probe is not listening
// is still a valid command. The event text is extended with what became of the key.
bool SetupSim::keyCommand(const QStringList& args, QString& event)
{
    if (args.isEmpty())
        return false;
    bool ok = false;
    const quint16 code = args[0].toUShort(&ok);
    if (!ok)
        return false;
    // No char= leaves the character unset, while a bare "char=" gives an empty one. Words are
    // split at spaces, so a space cannot be given this way.
    std::optional<QString> character;
    EventFlags flags = 0;
    bool repeat = false;
    for (const QString& arg : args.mid(1)) {
        if (arg.startsWith(QStringLiteral("char=")))
            character = arg.mid(5);
        else if (arg.startsWith(QStringLiteral("flags=")))
            flags = arg.mid(6).toULongLong(&ok, 16);
        else if (arg == u"repeat")
            repeat = true;
        else
            return false;
        if (!ok)
            return false;
    }
    event = QStringLiteral("key %1").arg(code);
    // Checked after the arguments are read, so a malformed key line fails whether or not the probe
    // listens.
    if (!tap_->isRunning()) {
        event += QStringLiteral(" (not listening)");
        return true;
    }
    const bool claimed = tap_->handlers().onKeyDown(code, flags, repeat, character, keyboardType(keyboard_));
    // Press and release are entered together, so no key stays held from one command to the next.
    tap_->claimed.down(code, claimed);
    tap_->claimed.up(code);
    event += claimed ? QStringLiteral(" (taken)") : QStringLiteral(" (passed)");
    return true;
}

// Also serves relaunch, so a new process goes through the same start-up as the first. What it
// learns about earlier runs comes from the preferences.
void SetupSim::launch()
{
    out_ << QStringLiteral("%1  launch           installed=%2 trusted=%3 tap=%4\n")
                .arg(time_.now(), 7, 'f', 2)
                .arg(yesNo(facts_.installed), yesNo(facts_.trusted), yesNo(facts_.tapWorks));
    // Start-up makes sure a trigger is stored before anything reads it, and records a trusted build.
    MendraSettings::ensureTapTrigger(defaults_, KeyboardFamily::ansi);
    recordTrustedBuild();
    // The eject hint is only read here. showSetup removes it when it builds a window, so it stays
    // stored if setup stays closed.
    const LaunchPlan plan = LaunchPlan::after(facts_, defaults_.boolValue(MendraSettings::onboardedKey), false,
                                              defaults_.boolValue(MendraSettings::ejectHintKey));
    if (plan.openSetup)
        showSetup(QStringLiteral("setup opens"));
    else
        out_ << QStringLiteral("%1    shell: setup stays closed\n").arg(time_.now(), 7, 'f', 2);
}

void SetupSim::showSetup(const QString& event)
{
    // A window whose flow is complete does not come forward; it is replaced by a new one below, as
    // is a closed window.
    if (windowOpen_ && model_ && !model_->flow().isComplete()) {
        out_ << QStringLiteral("%1  %2 step=%3 (the open window comes forward)\n")
                    .arg(time_.now(), 7, 'f', 2)
                    .arg(event, -16)
                    .arg(rawValue(model_->flow().current()));
        changed();
        flushShell();
        return;
    }
    // One copy of the facts serves both the stale-grant check and the new flow, so the two agree.
    const SetupFacts facts = facts_;
    // As the shell: the accessibility switch is the session's, so only another copy that asked counts.
    const bool stale =
        SetupFlow::grantForOtherCopyLikely(defaults_.string(MendraSettings::promptedPathKey), options_.appPath,
                                           facts.trusted, [](const QString& path) { return QDir::cleanPath(path); });
    // The onboarded mark outweighs a saved step: an onboarded user resumes at the done step
    // whatever step is stored.
    const std::optional<SetupStep> resume = defaults_.boolValue(MendraSettings::onboardedKey)
        ? std::optional(SetupStep::done)
        : SetupFlow::savedStep(defaults_);
    SetupFlow flow(facts, resume, time_.now(), stale, keyboard_);
    model_ = std::make_unique<SetupModel>(flow, TrySample::offered({}), [this] { return facts_; },
                                          [this] { return time_.now(); });
    model_->defaults = &defaults_;
    // Read and then removed, so the hint goes to one window only.
    const bool ejectHint = defaults_.boolValue(MendraSettings::ejectHintKey);
    defaults_.remove(MendraSettings::ejectHintKey);
    model_->setEjectHint(ejectHint);
    flow.save(defaults_);
    model_->perform = [this](const SetupEffect& effect) { perform(effect); };
    model_->changed = [this] { changed(); };
    // Work can come due after a relaunch or a new window has replaced the model that scheduled it.
    // The guarded pointer turns null when that model is destroyed; the work then runs without a
    // report, as the flow it belonged to is gone.
    model_->schedule = [this, model = QPointer<SetupModel>(model_.get())](double seconds, std::function<void()> work) {
        time_.after(seconds, [this, model, work] {
            if (!model || model != model_.get()) {
                work();
                return;
            }
            const SetupFlow before = model->flow();
            work();
            report(QStringLiteral("poll (due)"), before);
        });
    };
    windowOpen_ = true;
    // Each window gets a new number and its timer carries it, which is how windowTick tells an old
    // timer from the current one.
    const quint64 window = ++window_;
    out_ << QStringLiteral("%1  %2 ").arg(time_.now(), 7, 'f', 2).arg(event, -16) + describe(flow)
            + QStringLiteral(" resume=") + (resume ? rawValue(*resume) : QStringLiteral("(none)")) << '\n';
    noteSaved();
    // The window re-measures every second while it is open.
    time_.after(1, [this, window] { windowTick(window); });
    // Runs after windowOpen_ is set, because the key probe is synced with that flag. What it says
    // is printed beneath the opening line.
    changed();
    flushShell();
}

// Renews itself each second and ends by not doing so. If window 1 opened at 0 and window 2
// replaces it at 2.5, the tick at 3 finds number 2 and stops, while window 2 ticks at 3.5 and 4.5.
void SetupSim::windowTick(quint64 window)
{
    if (!windowOpen_ || window != window_ || !model_)
        return;
    const SetupFlow before = model_->flow();
    model_->poll();
    report(QStringLiteral("poll (timer)"), before);
    time_.after(1, [this, window] { windowTick(window); });
    // Comes last because relaunch destroys the model used above. The tick just scheduled for the
    // old window ends itself when it finds the window closed or the number changed.
    if (relaunchPending_) {
        relaunchPending_ = false;
        relaunch();
    }
}

// Without both facts the build stored earlier is left as it is.
void SetupSim::recordTrustedBuild()
{
    if (facts_.installed && facts_.trusted)
        defaults_.setString(MendraSettings::trustedBuildKey, options_.build);
}

// The model is kept, since the openHome effect closes the window from inside a model call and
// report still reads the flow afterwards. The flag is cleared first so that the sync sees a closed
// window.
void SetupSim::closeSetup()
{
    windowOpen_ = false;
    changed();
}

// Called for the model's own changes and whenever the window opens, comes forward or closes.
// Comparing the probe before and after the sync means a line is said only when listening really
// starts or stops.
void SetupSim::changed()
{
    const bool listened = tap_->isRunning();
    keyProbe_->sync(model_.get(), windowOpen_, facts_.trusted);
    if (tap_->isRunning() != listened)
        say(listened ? QStringLiteral("the key probe stops") : QStringLiteral("the key probe listens"));
}

// The effect is listed for the event's line and then carried out, with what the shell does queued
// to print below it.
void SetupSim::perform(const SetupEffect& effect)
{
    effects_ << effect;
    switch (effect.kind()) {
    case SetupEffect::Kind::setTrigger:
        MendraSettings::setTrigger(*effect.spec(), defaults_);
        say(QStringLiteral("the trigger is now: ") + effect.spec()->instruction(keyboard_));
        break;
    case SetupEffect::Kind::moveToApplications:
        say(QStringLiteral("the installer copies the program into Applications and starts the copy"));
        // The next launch finds the program installed without a facts line in the script.
        facts_.installed = true;
        relaunchPending_ = true;
        break;
    case SetupEffect::Kind::openAccessibilitySettings:
        // Made at the first request and kept for later ones, until a relaunch drops it.
        if (!requester_)
            requester_ = std::make_unique<AccessRequester>(
                *permission_, defaults_, options_.appPath, [] { return true; },
                [this](double seconds, std::function<void()> work) {
                    // This delayed work has no report after it, so it prints its own shell lines;
                    // otherwise they would wait for some later event.
                    time_.after(seconds, [this, work] {
                        work();
                        flushShell();
                    });
                });
        requester_->request();
        break;
    case SetupEffect::Kind::bringToFront:
        recordTrustedBuild();
        say(QStringLiteral("the setup window comes to the front"));
        break;
    case SetupEffect::Kind::restart:
        say(QStringLiteral("the program starts itself again"));
        relaunchPending_ = true;
        break;
    case SetupEffect::Kind::markOnboarded:
        defaults_.setBool(MendraSettings::onboardedKey, true);
        say(QStringLiteral("onboarded; the login item is made sure of"));
        break;
    case SetupEffect::Kind::openHome:
        // Closing first puts the line about the key probe stopping, if there is one, before the
        // line about Home.
        closeSetup();
        say(QStringLiteral("the setup window closes and Home opens"));
        break;
    }
}

// The window closes while the model still exists, so the key probe is synced before the model
// goes. The flush keeps the old process's lines above the relaunch line. The window number is not
// reset, so timers left from the old window cannot match a new one.
void SetupSim::relaunch()
{
    closeSetup();
    flushShell();
    model_.reset();
    requester_.reset();
    out_ << QStringLiteral("%1  relaunch         a new process starts\n").arg(time_.now(), 7, 'f', 2);
    launch();
}

} // namespace mendra::sim
