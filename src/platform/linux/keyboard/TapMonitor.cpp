/*
 * Keeps the chosen trigger installed and calls onFire_ when it is used. apply() compares the
 * wanted trigger, trust and keyboard family with what is installed and, on a difference, stops
 * everything and sets up one path: the key tap for a swallowed press, the matcher for other
 * gestures of a chosen key, or the dispatcher for Option and Command. The key watch drives the
 * matcher and the dispatcher through feed(), while the tap fires from its own connection. When the
 * tap's grabs break, tapReenabled() decides whether to reinstall, and reinstall() retries on a
 * timer while apply() fails.
 */
#include "keyboard/TapMonitor.h"

#include "accessibility/AccessTrust.h"
#include "keyboard/SyntheticKeyLedger.h"
#include "session/X11Display.h"

#include "triggers/KeyTapHealth.h"
#include "triggers/TapEventTranslation.h"
#include "triggers/TrustWatch.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace mendra {

namespace {

// The monitors a modifier trigger counts: one for the keys typed into other applications, one for those typed
// into our own windows. The raw listener is both at once, since raw events come whichever window has the focus.
int monitorCount(bool listening)
{
    return listening ? 2 : 0;
}

} // namespace

TapMonitor::TapMonitor(std::function<void()> onFire, PreferenceStore& defaults, Logger log,
                       SyntheticKeyLedger* ledger)
    : onFire_(std::move(onFire)),
      defaults_(defaults),
      log_(log),
      dispatcher_([this] { onFire_(); }),
      keyTap_([this] { onFire_(); }, log),
      watch_(ledger)
{
    keyTap_.onReenable = [this](bool reenabled) { tapReenabled(reenabled); };
    watch_.onChange = [this](const X11KeyWatch::Change& change) {
        Observed event;
        event.t = change.t;
        event.code = change.code;
        event.flags = change.flags;
        switch (change.type) {
        case X11KeyWatch::Change::Type::flags: event.type = Observed::Type::flags; break;
        case X11KeyWatch::Change::Type::keyDown: event.type = Observed::Type::keyDown; break;
        case X11KeyWatch::Change::Type::keyUp: event.type = Observed::Type::keyUp; break;
        case X11KeyWatch::Change::Type::mouseDown: event.type = Observed::Type::mouseDown; break;
        }
        feed(event);
    };
    keyTap_.setGateObserver([this](const KeyTap::GateInput& input) {
        if (!observer_)
            return;
        Observed event;
        event.type = input.down ? Observed::Type::keyDown : Observed::Type::keyUp;
        // Converts the tap's X server timestamp to seconds with the watch's clock, the one tick()
        // reads as well.
        event.t = watch_.clock().seconds(input.time, std::chrono::steady_clock::now());
        event.code = input.code;
        event.flags = input.flags;
        event.isRepeat = input.isRepeat;
        event.fromGate = true;
        observer_(event);
    });
}

TapMonitor::~TapMonitor()
{
    keyTap_.stop();
    watch_.close();
}

// True means that nothing needs a retry, which includes waiting for trust; false means that the
// installation failed and a later call should try again.
bool TapMonitor::apply(TapTrigger trigger, bool trusted, KeyboardFamily layout)
{
    const QSet<quint16> aliases = MendraSettings::keyTriggerAliases(defaults_);
    const bool aliasesChanged = trigger == TapTrigger::section && keyTap_.aliases() != aliases;
    const TriggerSpec spec = MendraSettings::triggerSpec(defaults_);
    // The cache is told the kind of trigger but not the chosen key's spec, so a change of key or
    // mode is caught here.
    const bool keyUnchanged = trigger != TapTrigger::key || appliedSpec_ == spec;
    if (!aliasesChanged && keyUnchanged && !cache_.needsInstall(trigger, trusted, layout))
        return true;

    // stop() clears the cache and appliedSpec_, so both have to be written after it. It also calls
    // off a pending reinstall().
    stop();
    keyTriggerProblem_.reset();
    lastTrusted_ = trusted;
    lastLayout_ = layout;
    watch_.setLayout(layout);
    // Also while waiting for trust: the same key applied again is no change (and is not logged again).
    appliedSpec_ = spec;

    if (!trusted) {
        cache_.record(trigger, false, layout, true, true);
        log_.log(QStringLiteral("trigger: waiting for Accessibility before installing %1").arg(trigger.rawValue()));
        noteSessionProblem();
        return true;
    }
    sessionProblem_.reset();

    switch (trigger) {
    case TapTrigger::key:
        installedSpec_ = spec;
        // Only a press is grabbed; the other modes listen, and the key still reaches the
        // application.
        if (spec.mode == TriggerMode::press) {
            // The listener feeds the observer; the tap has a connection of its own.
            listen();
            if (keyTap_.start(spec.code, layout, {})) {
                cache_.record(trigger, true, layout, true, true);
                return true;
            }
            cache_.reset();
            keyTriggerProblem_ = QStringLiteral("Your key is not working.");
            return false;
        } else {
            // While matcher_ is set, feed() sends every event to it and none to the dispatcher.
            matcher_.emplace(spec);
            const bool listening = listen();
            // With listening false the record says that neither monitor is in place, which leaves
            // it to the next apply() to try again.
            cache_.record(trigger, true, layout, listening, listening);
            log_.log(QStringLiteral("trigger: key %1 %2, monitors=%3")
                         .arg(spec.code)
                         .arg(rawValue(spec.mode))
                         .arg(monitorCount(listening)));
            return listening;
        }
    case TapTrigger::section: {
        // X11 has one keyboard model for the whole session, so the key follows the session's family, never
        // the family of the keyboard a key-down came from: a second keyboard of another family is not told apart.
        const quint16 code = KeyTrigger::keyCode(layout);
        listen();
        const bool installed = keyTap_.start(code, layout, aliases);
        if (!installed)
            log_.error(QStringLiteral("key trigger: tap not running (source=%1); not installed, retrying")
                           .arg(logBool(keyTap_.hadSource())));
        keyTriggerProblem_ = KeyTapHealth::problem(trigger, layout, installed, true);
        if (installed)
            cache_.record(trigger, true, layout, true, true);
        else
            cache_.reset();
        log_.log(QStringLiteral("key trigger: keyCode %1, trusted=%2, tap=%3")
                     .arg(code)
                     .arg(logBool(true), logBool(installed)));
        return installed;
    }
    case TapTrigger::option:
    case TapTrigger::command: {
        dispatcher_.start(*trigger.modifier());
        const bool listening = listen();
        cache_.record(trigger, true, layout, listening, listening);
        if (!listening)
            log_.error(QStringLiteral("tap trigger: monitor registration failed (global=%1, local=%2); retrying on "
                                      "the next apply")
                           .arg(logBool(listening), logBool(listening)));
        log_.log(QStringLiteral("tap trigger: %1, trusted=%2, monitors=%3")
                     .arg(trigger.rawValue(), logBool(true))
                     .arg(monitorCount(listening)));
        return listening;
    }
    case TapTrigger::off:
        cache_.record(trigger, true, layout, true, true);
        return true;
    }
    return true;
}

// Takes down whichever path is in place and calls off a pending reinstall; lastTrusted_,
// lastLayout_ and the noted problems stay.
void TapMonitor::stop()
{
    reinstallPending_ = false;
    appliedSpec_.reset();
    keyTap_.stop();
    matcher_.reset();
    installedSpec_.reset();
    dispatcher_.stop();
    cache_.reset();
    watch_.close();
}

std::pair<bool, KeyboardFamily> TapMonitor::readings() const
{
    return {trusted_ ? trusted_() : lastTrusted_, layout_ ? layout_() : lastLayout_};
}

void TapMonitor::tapReenabled(bool reenabled)
{
    const auto [trusted, layout] = readings();
    if (KeyTapHealth::afterDisable(reenabled, MendraSettings::activeTapTrigger(defaults_), layout, trusted).installed)
        return;
    log_.error(QStringLiteral("key trigger: re-enable after a disable did not take; reinstalling"));
    reinstall();
}

void TapMonitor::reinstall()
{
    keyTap_.stop();
    // The empty cache keeps apply() from taking the unchanged trigger, trust and family for an
    // installed one.
    cache_.reset();
    const auto [trusted, layout] = readings();
    if (apply(MendraSettings::activeTapTrigger(defaults_), trusted, layout))
        return;
    // The trust poller sees no change to retry on: the trust it applied under is still the same.
    reinstallPending_ = true;
    // stop() clears the flag, so once another apply() has installed a trigger this timer finds
    // nothing to do; context_ cancels it when the monitor is destroyed.
    QTimer::singleShot(std::chrono::milliseconds(qint64(TrustWatch::untrustedInterval * 1000)), &context_, [this] {
        if (reinstallPending_)
            reinstall();
    });
}

void TapMonitor::noteSessionProblem()
{
    std::optional<QString> problem;
    // Wayland is checked first, since such a session may well set DISPLAY too, for XWayland.
    if (isWaylandSession())
        problem = describe(AccessProblem::waylandSession);
    else if (qEnvironmentVariableIsEmpty("DISPLAY"))
        problem = describe(AccessProblem::noDisplay);
    if (problem && problem != sessionProblem_)
        log_.log(QStringLiteral("trigger: not installed: %1").arg(*problem));
    sessionProblem_ = problem;
}

bool TapMonitor::listen()
{
    QString whyNot;
    if (watch_.listen(&whyNot))
        return true;
    log_.error(QStringLiteral("trigger: cannot listen to the keyboard: %1").arg(whyNot));
    return false;
}

void TapMonitor::feed(const Observed& event)
{
    // Runs before matching, so a recording holds the event ahead of the fix that it may set off.
    if (observer_)
        observer_(event);
    if (matcher_) {
        receiveKeyTrigger(event);
        return;
    }
    // Without a detector the events were for the observer only, as with a swallowed press or the
    // section key.
    if (!dispatcher_.detector())
        return;
    switch (event.type) {
    case Observed::Type::flags:
        dispatcher_.receive(TapEventTranslation::flagsChanged(event.code, event.flags, event.t));
        break;
    case Observed::Type::keyDown:
        dispatcher_.receive(TapEvent::keyDown(event.t));
        break;
    case Observed::Type::mouseDown:
        dispatcher_.receive(TapEvent::mouseDown(event.t));
        break;
    case Observed::Type::keyUp:
        break;
    }
}

// Drives the matcher for a gesture of the chosen key: a change of flags may complete it or leave a
// deadline to wait for, and a key or mouse press interrupts it.
void TapMonitor::receiveKeyTrigger(const Observed& event)
{
    switch (event.type) {
    case Observed::Type::flags:
        // With a deadline 0.25 s after the event, a tick is set for about 0.26 s; a deadline
        // already past is looked at after 0.01 s.
        if (matcher_->flagsChanged(event.code, event.flags, event.t))
            onFire_();
        // The fix may have changed the trigger.
        if (matcher_)
            if (const auto deadline = matcher_->deadline())
                scheduleTick(std::max(*deadline - event.t, 0.0) + 0.01);
        break;
    case Observed::Type::keyDown:
    case Observed::Type::mouseDown:
        matcher_->interrupted();
        break;
    case Observed::Type::keyUp:
        break;
    }
}

void TapMonitor::scheduleTick(double delay)
{
    // The delay is in seconds and rounded up to whole milliseconds: 0.2504 s becomes 251 ms, not
    // 250, so rounding does not make the tick early.
    QTimer::singleShot(static_cast<int>(std::ceil(delay * 1000)), &context_, [this] { tick(); });
}

void TapMonitor::tick()
{
    // stop() does not cancel these timers, so one may end after the matcher is gone or has been
    // replaced.
    if (!matcher_)
        return;
    const double now = watch_.clock().now();
    if (matcher_->tick(now)) {
        onFire_();
        // Returns before matcher_ is touched again: onFire_ may have changed the trigger and so
        // destroyed it.
        return;
    }
    // A timer that ran early by the server's clock looks again, so a due tap is never lost.
    if (const auto deadline = matcher_->deadline(); deadline && now < *deadline)
        scheduleTick(*deadline - now + 0.01);
}

} // namespace mendra
