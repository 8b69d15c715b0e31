#pragma once
#include "triggers/Trigger.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Recorded keyboard traces and their golden outcomes, replayed through the trigger detectors.
//
// A trace file is one JSON object:
//   "description": what the user did; "source": "hand-written", or what recorded it;
//   "events": [{"t": seconds, "type": "flags" | "keyDown" | "keyUp" | "mouseDown" | "systemDefined",
//               "code": key code, "flags": "0x..." or a number, "repeat": bool, "subtype": n}, ...]
//   "checks": [{"detector": "modifierGestures" | "modifierTrigger" | "doubleTap" | "keyGate",
//               "trigger": {"code": n, "mode": "tap" | "double" | "press"}   (modifierTrigger)
//               "target": "option" | "command"                              (doubleTap)
//               "keyCode": n, "aliases": [n, ...]                            (keyGate)
//               "expect": [{"t": seconds, "outcome": text}, ...]}, ...]
// Outcomes: "tap(61)" and "doubleTap(58)" for gestures, "fire" for the trigger and the double tap, and for the
// gate every decision other than passThrough as "<decision> <down|repeat|up> <code>".
namespace mendra::traces {

struct TraceEvent {
    enum class Type { flags, keyDown, keyUp, mouseDown, systemDefined };
    Type type = Type::flags;
    double t = 0;
    quint16 code = 0;
    EventFlags flags = 0;
    bool isRepeat = false;
    qint16 subtype = 0;
    bool operator==(const TraceEvent&) const = default;
};

struct Outcome {
    double t = 0;
    QString outcome;
    bool operator==(const Outcome&) const = default;
};

struct Check {
    enum class Detector { modifierGestures, modifierTrigger, doubleTap, keyGate };
    Detector detector = Detector::modifierGestures;
    TriggerSpec trigger;
    TapModifier target = TapModifier::option;
    quint16 keyCode = 0;
    QSet<quint16> aliases;
    QList<Outcome> expect;
    bool operator==(const Check&) const = default;
};

struct Trace {
    QString description;
    QString source;
    QList<TraceEvent> events;
    QList<Check> checks;
    bool operator==(const Trace&) const = default;
};

// A trace, or why the JSON is not one.
struct Parsed {
    std::optional<Trace> trace;
    QString error;
};
Parsed parse(const QJsonObject& json);
Parsed load(const QString& path);
QJsonObject toJson(const Trace& trace);

// Feeds the trace to a fresh detector the way the live monitors do and lists what it decided:
// - modifier gestures and the modifier trigger: flags events feed the detector, key and mouse presses interrupt
//   it, and after each flags event with a tap pending a tick is due 0.01 s after the deadline (ticks due by an
//   event's time run before it; those left run after the last event);
// - the double tap: events are translated as the tap monitor does (a Caps Lock flags event and media keys count
//   as key presses); key releases are not watched;
// - the gate: key downs and key ups only.
QList<Outcome> replay(const Trace& trace, const Check& check);

// Empty when the outcomes agree (times within a microsecond); else a readable account of the difference.
QString compare(const QList<Outcome>& actual, const QList<Outcome>& expected);

QString describe(const Check& check);

} // namespace mendra::traces
