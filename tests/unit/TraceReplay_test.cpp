/*
 * Replays recorded event traces through the detectors, and tests the replayer that does so. A
 * fixture goes through load, then replay for each check it holds, then compare, which returns an
 * empty string on agreement and a text of the difference otherwise. The directory is listed when
 * GoogleTest registers the parameterized tests, so another JSON file there becomes another test
 * without a change to the code. The TraceReplayer tests feed parse with inline JSON or a trace
 * built in memory, to cover the comparison, the error texts and the round trip through toJson.
 */
#include "support/TraceReplayer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

using namespace mendra;
using namespace mendra::traces;

namespace {

QString tracesDir()
{
    // MENDRA_FIXTURES_DIR must expand to a string literal, because it is joined to the next
    // literal at compile time.
    return QStringLiteral(MENDRA_FIXTURES_DIR "/traces");
}

// Gives bare file names, sorted by name so that the tests keep a stable order. A missing directory
// gives an empty list rather than an error; FindsTheFixtures is there to notice that.
std::vector<std::string> traceFiles()
{
    std::vector<std::string> names;
    const QStringList files = QDir(tracesDir()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        names.push_back(file.toStdString());
    return names;
}

// Text that is not valid JSON comes out as an empty object, so a slip in an inline literal shows
// up as a missing field and not as a syntax error.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The parameter is a file name without its directory; the test body adds tracesDir().
class RecordedTrace : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST_P(RecordedTrace, DetectorsDecideAsRecorded)
{
    const Parsed parsed = load(tracesDir() + u'/' + QString::fromStdString(GetParam()));
    // Has to stop the test here, since the trace is dereferenced next.
    ASSERT_TRUE(parsed.trace) << parsed.error.toStdString();
    const Trace& trace = *parsed.trace;
    EXPECT_FALSE(trace.events.isEmpty());
    // Without checks the loop below would run zero times and the test would pass.
    ASSERT_FALSE(trace.checks.isEmpty()) << "a trace without golden outcomes checks nothing";
    for (const Check& check : trace.checks) {
        SCOPED_TRACE(describe(check).toStdString());
        const QString difference = compare(replay(trace, check), check.expect);
        EXPECT_TRUE(difference.isEmpty()) << trace.description.toStdString() << "\n" << difference.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RecordedTrace, ::testing::ValuesIn(traceFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Cuts the five characters of ".json", which the "*.json" filter
                             // guarantees. GoogleTest accepts only letters, digits and underscores
                             // in the name, so "a-b.json" becomes "a_b". Names must also be
                             // unique: "a-b.json" and "a_b.json" together would clash.
                             std::string name = info.param.substr(0, info.param.size() - 5);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(TraceReplayer, FindsTheFixtures)
{
    EXPECT_GE(traceFiles().size(), 10u) << tracesDir().toStdString();
}

TEST(TraceReplayer, AWrongGoldenOutcomeIsReported)
{
    // Key 61 goes down at 1.0 and up at 1.1. The tap is reported only once its deadline has
    // passed: 1.36 less the 0.01 s of the tick puts that at 1.35, 0.25 s after the release. The
    // expected 1.2 is wrong on purpose.
    const Parsed parsed = parse(json(R"json({"events": [
        {"t": 1.0, "type": "flags", "code": 61, "flags": "0x80040"},
        {"t": 1.1, "type": "flags", "code": 61, "flags": 0}],
      "checks": [{"detector": "modifierGestures", "expect": [{"t": 1.2, "outcome": "tap(61)"}]}]})json"));
    ASSERT_TRUE(parsed.trace) << parsed.error.toStdString();
    const Check& check = parsed.trace->checks.constFirst();
    const QList<Outcome> outcomes = replay(*parsed.trace, check);
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_NEAR(outcomes[0].t, 1.36, 1e-9) << "the tick runs 0.01 s after the deadline";
    EXPECT_FALSE(compare(outcomes, check.expect).isEmpty()) << "1.2 is not when the tap is reported";
    EXPECT_FALSE(compare(outcomes, {}).isEmpty());
    // The time is right and the key is not, so the outcome's text must be compared as well.
    EXPECT_FALSE(compare(outcomes, {{1.36, QStringLiteral("tap(58)")}}).isEmpty());
    // Off by 0.0000001 s, which compare has to tolerate; times need not be equal to the last bit.
    EXPECT_TRUE(compare(outcomes, {{1.3600001, QStringLiteral("tap(61)")}}).isEmpty());
}

TEST(TraceReplayer, MalformedTracesSayWhy)
{
    // Pairs an input with the exact error text expected for it. The value 70000 lies above the
    // 65535 limit of a key code, and "doubleTap" names a detector but is refused as the mode of a
    // trigger.
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"json({"checks": []})json", "missing \"events\""},
        {R"json({"events": [{"t": 1, "type": "keyPress", "code": 1}], "checks": []})json", "unknown event type \"keyPress\""},
        {R"json({"events": [{"type": "keyDown", "code": 1}], "checks": []})json", "missing \"t\""},
        {R"json({"events": [{"t": 1, "type": "keyDown", "code": 70000}], "checks": []})json",
         "a key code is not a whole number from 0 to 65535"},
        {R"json({"events": [{"t": 1, "type": "flags", "code": 1, "flags": "zz"}], "checks": []})json",
         "\"flags\" is neither a number nor a hexadecimal string"},
        {R"json({"events": [], "checks": [{"detector": "modifierTrigger", "trigger": {"code": 61, "mode": "doubleTap"},
            "expect": []}]})json",
         "unknown trigger mode"},
        {R"json({"events": [], "checks": [{"detector": "doubleTap", "target": "shift", "expect": []}]})json",
         "unknown double-tap target"},
        {R"json({"events": [], "checks": [{"detector": "keyGate", "expect": []}]})json", "missing \"keyCode\""},
        {R"json({"events": [], "checks": [{"detector": "modifierGestures"}]})json", "missing \"expect\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const Parsed parsed = parse(json(c.json));
        EXPECT_FALSE(parsed.trace);
        EXPECT_EQ(parsed.error.toStdString(), c.error);
    }
    // A file that cannot be read must also give no trace; its error text is not compared.
    EXPECT_FALSE(load(tracesDir() + QStringLiteral("/no-such-trace.json")).trace);
}

TEST(TraceReplayer, WrittenTracesReadBackUnchanged)
{
    Trace trace;
    trace.description = QStringLiteral("every kind of event and check");
    trace.source = QStringLiteral("test");
    using T = TraceEvent::Type;
    // Fields left out here keep their defaults, so the round trip covers both set and default
    // values: a repeat and a plain key event, flags and none.
    trace.events = {
        {T::flags, 1.5, 61, 0x80040},  {T::keyDown, 1.6, 10, 0x100008, true}, {T::keyUp, 1.7, 10},
        {T::mouseDown, 1.8},           {T::systemDefined, 1.9, 0, 0, false, 8},
    };
    // Left at its defaults, with no expected outcomes; an empty list must survive writing, because
    // a check without "expect" is refused by parse.
    Check gestures;
    Check trigger{Check::Detector::modifierTrigger, {62, TriggerMode::doubleTap}};
    trigger.expect = {{2.0, QStringLiteral("fire")}};
    Check doubleTap{Check::Detector::doubleTap, {}, TapModifier::command};
    Check gate{Check::Detector::keyGate, {}, TapModifier::option, 10, {79, 80}};
    gate.expect = {{1.6, QStringLiteral("swallow repeat 10")}};
    trace.checks = {gestures, trigger, doubleTap, gate};

    // Goes through the bytes and back instead of handing the object straight to parse, so the
    // written text itself is tested.
    const QByteArray written = QJsonDocument(toJson(trace)).toJson();
    const Parsed parsed = parse(QJsonDocument::fromJson(written).object());
    ASSERT_TRUE(parsed.trace) << parsed.error.toStdString();
    EXPECT_EQ(*parsed.trace, trace);
    // Flags are written as a hexadecimal string, although parse also takes a plain number, so
    // equality of the traces alone would not show which form was used.
    EXPECT_TRUE(written.contains("\"flags\": \"0x100008\"")) << written.toStdString();
}
