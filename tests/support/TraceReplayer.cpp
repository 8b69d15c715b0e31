/*
 * Reads traces from JSON, writes them back, and replays their events through the detector that a
 * check names. The helpers for reading throw std::runtime_error or Invalid, and parse turns either
 * into the error text of a Parsed, which load passes on. replay builds a new detector for each
 * call, so the checks of one trace do not influence each other. The outcomes it lists go to
 * compare, which sets them against the check's `expect` list.
 */
#include "support/TraceReplayer.h"

#include "triggers/KeyTriggerGate.h"
#include "triggers/ModifierGestureDetector.h"
#include "triggers/ModifierTriggerMatcher.h"
#include "triggers/TapDispatcher.h"
#include "triggers/TapEventTranslation.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace mendra::traces {

namespace {

using Type = TraceEvent::Type;
using Detector = Check::Detector;

// These two tables serve both directions: byName searches them when reading, toJson and describe
// look names up with at(). An enumerator without an entry could not be read, and at() would throw
// std::out_of_range for it.
const std::map<Type, QString> typeNames{
    {Type::flags, QStringLiteral("flags")},         {Type::keyDown, QStringLiteral("keyDown")},
    {Type::keyUp, QStringLiteral("keyUp")},         {Type::mouseDown, QStringLiteral("mouseDown")},
    {Type::systemDefined, QStringLiteral("systemDefined")},
};
const std::map<Detector, QString> detectorNames{
    {Detector::modifierGestures, QStringLiteral("modifierGestures")},
    {Detector::modifierTrigger, QStringLiteral("modifierTrigger")},
    {Detector::doubleTap, QStringLiteral("doubleTap")},
    {Detector::keyGate, QStringLiteral("keyGate")},
};

// The maps are keyed by enumerator, so finding a value by its text is a linear search. A JSON
// value that is not a string arrives here as an empty name, matches nothing and ends in the
// exception.
template <typename Enum>
Enum byName(const std::map<Enum, QString>& names, const QString& name, const char* what)
{
    for (const auto& [value, text] : names)
        if (text == name)
            return value;
    throw std::runtime_error(QStringLiteral("unknown %1 \"%2\"").arg(QString::fromLatin1(what), name).toStdString());
}

// Derives from std::runtime_error so that the one handler in parse catches it together with what
// byName throws.
struct Invalid : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Only an absent key is an error here. A null or a value of another type is returned as it is, and
// the caller's conversion decides what becomes of it.
QJsonValue field(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        throw Invalid(std::string("missing \"") + key + '"');
    return value;
}

double number(const QJsonObject& object, const char* key)
{
    const QJsonValue value = field(object, key);
    if (!value.isDouble())
        throw Invalid(std::string("\"") + key + "\" is not a number");
    return value.toDouble();
}

// Range and wholeness are checked on the double, before the cast could cut anything off: 65535
// passes, while 65536, -1 and 1.5 are refused.
quint16 keyCode(const QJsonValue& value)
{
    const double code = value.toDouble(-1);
    if (!value.isDouble() || code < 0 || code > 0xFFFF || code != std::floor(code))
        throw Invalid("a key code is not a whole number from 0 to 65535");
    return static_cast<quint16>(code);
}

// The flags are optional, and a missing key means 0. JSON numbers are doubles, exact for whole
// numbers only up to 2^53, while the string form is parsed as an integer.
EventFlags flagsWord(const QJsonValue& value)
{
    if (value.isUndefined())
        return 0;
    if (value.isDouble())
        return static_cast<EventFlags>(value.toDouble());
    bool ok = false;
    // Base 0 lets the prefix choose the base: "0x100" gives 256, "100" gives 100. A value that is
    // neither number nor string becomes an empty string and fails here.
    const EventFlags flags = value.toString().toULongLong(&ok, 0);
    if (!ok)
        throw Invalid("\"flags\" is neither a number nor a hexadecimal string");
    return flags;
}

// Only "type" and "t" are required. The other keys are read whatever the type is, and keep their
// defaults when absent, so a mouse press needs no more than those two.
TraceEvent parseEvent(const QJsonObject& object)
{
    TraceEvent event;
    event.type = byName(typeNames, field(object, "type").toString(), "event type");
    event.t = number(object, "t");
    if (object.contains(QLatin1String("code")))
        event.code = keyCode(object.value(QLatin1String("code")));
    event.flags = flagsWord(object.value(QLatin1String("flags")));
    event.isRepeat = object.value(QLatin1String("repeat")).toBool(false);
    event.subtype = static_cast<qint16>(object.value(QLatin1String("subtype")).toInt(0));
    return event;
}

// The detector is read first because it decides which further keys are required. Keys that belong
// to another detector are ignored.
Check parseCheck(const QJsonObject& object)
{
    Check check;
    check.detector = byName(detectorNames, field(object, "detector").toString(), "detector");
    switch (check.detector) {
    case Detector::modifierTrigger: {
        const QJsonObject trigger = field(object, "trigger").toObject();
        const auto mode = triggerModeFromRaw(field(trigger, "mode").toString());
        if (!mode)
            throw Invalid("unknown trigger mode");
        check.trigger = {keyCode(field(trigger, "code")), *mode};
        break;
    }
    case Detector::doubleTap: {
        const auto target = tapModifierFromRaw(field(object, "target").toString());
        if (!target)
            throw Invalid("unknown double-tap target");
        check.target = *target;
        break;
    }
    case Detector::keyGate:
        check.keyCode = keyCode(field(object, "keyCode"));
        // Aliases may be left out, which leaves the set empty; a code listed twice is kept once.
        for (const QJsonValue alias : object.value(QLatin1String("aliases")).toArray())
            check.aliases.insert(keyCode(alias));
        break;
    case Detector::modifierGestures:
        break;
    }
    // "expect" must be present even for a check that should decide nothing; such a check carries
    // an empty array.
    for (const QJsonValue value : field(object, "expect").toArray()) {
        const QJsonObject outcome = value.toObject();
        check.expect.append({number(outcome, "t"), field(outcome, "outcome").toString()});
    }
    return check;
}

// The tap monitor's timer: a tick 0.01 s after each deadline, in time order.
class Ticks {
public:
    void scheduleAfter(std::optional<double> deadline, double now)
    {
        if (!deadline)
            return;
        // A deadline that has already passed counts as now. With now = 1.0, a deadline of 1.3
        // gives a tick at 1.31 and a deadline of 0.9 gives one at 1.01.
        const double at = now + std::max(*deadline - now, 0.0) + 0.01;
        // Inserting at the upper bound keeps the list sorted, which runUntil relies on when it
        // looks only at the front. Earlier ticks are not cancelled, so several may be queued for
        // one pending tap.
        due_.insert(std::upper_bound(due_.begin(), due_.end(), at), at);
    }
    template <typename Run>
    void runUntil(double t, const Run& run)
    {
        // A tick due exactly at `t` still runs. Each one is handed its own due time, not `t`, so
        // an outcome it causes is stamped with the moment the timer would have fired.
        while (!due_.empty() && due_.front() <= t) {
            const double at = due_.front();
            due_.erase(due_.begin());
            run(at);
        }
    }

private:
    std::vector<double> due_;
};

// The modifier gesture detector and the matcher are fed alike; `Feed` wraps either.
template <typename Feed>
QList<Outcome> replayModifiers(const Trace& trace, Feed& feed)
{
    QList<Outcome> outcomes;
    Ticks ticks;
    const auto tick = [&](double at) { feed.tick(at, outcomes); };
    for (const TraceEvent& event : trace.events) {
        // Ticks come before the event so that the detector sees time move forward; a tap whose
        // deadline lies before this event is settled first. This expects the events in time order.
        ticks.runUntil(event.t, tick);
        switch (event.type) {
        case Type::flags:
            feed.flags(event, outcomes);
            // The deadline is asked for after the event was fed, because that event may have
            // changed it. Without a deadline nothing is scheduled.
            ticks.scheduleAfter(feed.deadline(), event.t);
            break;
        case Type::keyDown:
        case Type::mouseDown:
            // Ticks already queued stay queued after an interruption; they still reach the
            // detector, which decides whether anything is left to report.
            feed.interrupted();
            break;
        case Type::keyUp:
        case Type::systemDefined:
            break;
        }
    }
    // Infinity empties the queue, as though the user did nothing more. The loop ends because
    // running a tick schedules no new one.
    ticks.runUntil(std::numeric_limits<double>::infinity(), tick);
    return outcomes;
}

// Adapts the gesture detector to the calls replayModifiers makes. One event or tick may yield
// several gestures, which all get the same time.
struct GestureFeed {
    ModifierGestureDetector detector;
    void report(const QList<ModifierGesture>& gestures, double at, QList<Outcome>& outcomes)
    {
        for (const auto& gesture : gestures)
            outcomes.append({at, gesture.description()});
    }
    void flags(const TraceEvent& e, QList<Outcome>& out) { report(detector.flagsChanged(e.code, e.flags, e.t), e.t, out); }
    void tick(double at, QList<Outcome>& out) { report(detector.tick(at), at, out); }
    std::optional<double> deadline() const { return detector.deadline(); }
    void interrupted() { detector.interrupted(); }
};

// The matcher answers each call with a bool, so one event or tick adds at most one "fire".
struct TriggerFeed {
    ModifierTriggerMatcher matcher;
    static void report(bool fire, double at, QList<Outcome>& outcomes)
    {
        if (fire)
            outcomes.append({at, QStringLiteral("fire")});
    }
    void flags(const TraceEvent& e, QList<Outcome>& out) { report(matcher.flagsChanged(e.code, e.flags, e.t), e.t, out); }
    void tick(double at, QList<Outcome>& out) { report(matcher.tick(at), at, out); }
    std::optional<double> deadline() const { return matcher.deadline(); }
    void interrupted() { matcher.interrupted(); }
};

QList<Outcome> replayDoubleTap(const Trace& trace, TapModifier target)
{
    QList<Outcome> outcomes;
    double now = 0;
    // The callback is given no time, so it reads `now` through the reference. That is why the loop
    // sets `now` before it passes an event on.
    TapDispatcher dispatcher([&] { outcomes.append({now, QStringLiteral("fire")}); });
    dispatcher.start(target);
    for (const TraceEvent& event : trace.events) {
        now = event.t;
        switch (event.type) {
        case Type::flags:
            dispatcher.receive(TapEventTranslation::flagsChanged(event.code, event.flags, event.t));
            break;
        case Type::keyDown:
            dispatcher.receive(TapEvent::keyDown(event.t));
            break;
        case Type::mouseDown:
            dispatcher.receive(TapEvent::mouseDown(event.t));
            break;
        case Type::systemDefined:
            // The translation may yield nothing for a subtype; the dispatcher then hears nothing
            // of the event.
            if (const auto translated = TapEventTranslation::systemDefined(event.subtype, event.t))
                dispatcher.receive(*translated);
            break;
        case Type::keyUp:
            break;
        }
    }
    return outcomes;
}

// The switch has no default, so compilers can warn when an enumerator is added without a name. The
// last return serves only values outside the enumeration.
QString decisionName(KeyTriggerDecision decision)
{
    switch (decision) {
    case KeyTriggerDecision::fire:
        return QStringLiteral("fire");
    case KeyTriggerDecision::swallow:
        return QStringLiteral("swallow");
    case KeyTriggerDecision::passThrough:
        return QStringLiteral("passThrough");
    }
    return {};
}

QList<Outcome> replayGate(const Trace& trace, const Check& check)
{
    QList<Outcome> outcomes;
    KeyTriggerGate gate(check.keyCode, check.aliases);
    for (const TraceEvent& event : trace.events) {
        // Stays empty for events that are neither key downs nor key ups, so the test below passes
        // them over.
        std::optional<KeyTriggerDecision> decision;
        QString what;
        if (event.type == Type::keyDown) {
            decision = gate.keyDown(event.code, event.flags, event.isRepeat);
            what = event.isRepeat ? QStringLiteral("repeat") : QStringLiteral("down");
        } else if (event.type == Type::keyUp) {
            decision = gate.keyUp(event.code);
            what = QStringLiteral("up");
        }
        // passThrough is dropped from the list only after the gate has seen the event, so its
        // state still follows every key. A swallowed repeat of key 49 is listed as "swallow repeat
        // 49".
        if (decision && *decision != KeyTriggerDecision::passThrough)
            outcomes.append({event.t, QStringLiteral("%1 %2 %3").arg(decisionName(*decision), what).arg(event.code)});
    }
    return outcomes;
}

QString listed(const QList<Outcome>& outcomes)
{
    if (outcomes.isEmpty())
        return QStringLiteral("  (nothing)\n");
    QString text;
    // Six decimals show times to the microsecond, the same precision compare works with.
    for (const Outcome& outcome : outcomes)
        text += QStringLiteral("  %1 at %2\n").arg(outcome.outcome).arg(outcome.t, 0, 'f', 6);
    return text;
}

} // namespace

// The first error ends the reading: the half-built trace is discarded and only that error's
// message is returned.
Parsed parse(const QJsonObject& json)
{
    try {
        Trace trace;
        trace.description = json.value(QLatin1String("description")).toString();
        trace.source = json.value(QLatin1String("source")).toString();
        for (const QJsonValue value : field(json, "events").toArray())
            trace.events.append(parseEvent(value.toObject()));
        for (const QJsonValue value : field(json, "checks").toArray())
            trace.checks.append(parseCheck(value.toObject()));
        return {trace, {}};
    } catch (const std::runtime_error& error) {
        return {std::nullopt, QString::fromStdString(error.what())};
    }
}

Parsed load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("cannot read %1").arg(path)};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Covers broken JSON, which gives a null document, and also valid JSON whose top level is an
    // array.
    if (!document.isObject())
        return {std::nullopt, QStringLiteral("%1: not a JSON object (%2)").arg(path, error.errorString())};
    return parse(document.object());
}

// Writes only the keys that matter for each event type and detector. A field set on a type that
// does not use it, such as a code on a mouse press, is therefore lost and reads back as its
// default.
QJsonObject toJson(const Trace& trace)
{
    QJsonArray events;
    for (const TraceEvent& event : trace.events) {
        QJsonObject object{{QStringLiteral("t"), event.t}, {QStringLiteral("type"), typeNames.at(event.type)}};
        if (event.type != Type::mouseDown && event.type != Type::systemDefined)
            object.insert(QStringLiteral("code"), event.code);
        // Written in base 16 as a string, so 256 becomes "0x100" and flagsWord reads it back
        // without passing through a double.
        if (event.type == Type::flags || event.type == Type::keyDown)
            object.insert(QStringLiteral("flags"), QStringLiteral("0x%1").arg(event.flags, 0, 16));
        if (event.type == Type::keyDown)
            object.insert(QStringLiteral("repeat"), event.isRepeat);
        if (event.type == Type::systemDefined)
            object.insert(QStringLiteral("subtype"), event.subtype);
        events.append(object);
    }
    QJsonArray checks;
    for (const Check& check : trace.checks) {
        QJsonObject object{{QStringLiteral("detector"), detectorNames.at(check.detector)}};
        if (check.detector == Detector::modifierTrigger)
            object.insert(QStringLiteral("trigger"), QJsonObject{{QStringLiteral("code"), check.trigger.code},
                                                                 {QStringLiteral("mode"), rawValue(check.trigger.mode)}});
        if (check.detector == Detector::doubleTap)
            object.insert(QStringLiteral("target"), rawValue(check.target));
        if (check.detector == Detector::keyGate) {
            object.insert(QStringLiteral("keyCode"), check.keyCode);
            // A QSet has no fixed iteration order; sorting makes the same check give the same text
            // on each run.
            QList<quint16> aliases(check.aliases.cbegin(), check.aliases.cend());
            std::sort(aliases.begin(), aliases.end());
            QJsonArray list;
            for (const quint16 alias : aliases)
                list.append(alias);
            object.insert(QStringLiteral("aliases"), list);
        }
        QJsonArray expect;
        for (const Outcome& outcome : check.expect)
            expect.append(QJsonObject{{QStringLiteral("t"), outcome.t}, {QStringLiteral("outcome"), outcome.outcome}});
        object.insert(QStringLiteral("expect"), expect);
        checks.append(object);
    }
    return {{QStringLiteral("description"), trace.description},
            {QStringLiteral("source"), trace.source},
            {QStringLiteral("events"), events},
            {QStringLiteral("checks"), checks}};
}

QList<Outcome> replay(const Trace& trace, const Check& check)
{
    switch (check.detector) {
    case Detector::modifierGestures: {
        GestureFeed feed;
        return replayModifiers(trace, feed);
    }
    case Detector::modifierTrigger: {
        // The matcher needs the check's trigger when it is built, unlike the gesture detector
        // above, which takes no parameters.
        TriggerFeed feed{ModifierTriggerMatcher(check.trigger)};
        return replayModifiers(trace, feed);
    }
    case Detector::doubleTap:
        return replayDoubleTap(trace, check.target);
    case Detector::keyGate:
        return replayGate(trace, check);
    }
    return {};
}

QString compare(const QList<Outcome>& actual, const QList<Outcome>& expected)
{
    // The sizes must be compared first: this form of std::equal takes its length from `actual` and
    // would read past the end of a shorter `expected`. Times get a tolerance because tick times
    // are computed sums, such as 1.3 + 0.01, and may differ from the written value in the last
    // bits; Outcome's own operator== compares them exactly.
    const bool same = actual.size() == expected.size()
        && std::equal(actual.cbegin(), actual.cend(), expected.cbegin(), [](const Outcome& a, const Outcome& b) {
               return a.outcome == b.outcome && std::abs(a.t - b.t) < 1e-6;
           });
    if (same)
        return {};
    return QStringLiteral("expected:\n") + listed(expected) + QStringLiteral("got:\n") + listed(actual);
}

// Adds the parameters that tell apart two checks of the same detector: "modifierTrigger (61, tap)"
// or "keyGate 49". Modifier gestures have none, so the bare name is returned.
QString describe(const Check& check)
{
    QString text = detectorNames.at(check.detector);
    switch (check.detector) {
    case Detector::modifierTrigger:
        return text + QStringLiteral(" (%1, %2)").arg(check.trigger.code).arg(rawValue(check.trigger.mode));
    case Detector::doubleTap:
        return text + u' ' + rawValue(check.target);
    case Detector::keyGate:
        return text + QStringLiteral(" %1").arg(check.keyCode);
    case Detector::modifierGestures:
        break;
    }
    return text;
}

} // namespace mendra::traces
