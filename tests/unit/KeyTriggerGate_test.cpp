/*
 * Checks a gate that decides for a key event whether to fire, swallow it or pass it through. A
 * press of the trigger key or an alias fires when no blocking modifier is down, and fills a single
 * held slot. While a key is in the slot, its repeats and further presses are swallowed; its
 * release is swallowed too and empties the slot. The last test covers how a keyboard layout's
 * family decides the trigger's key code.
 */
#include "triggers/KeyTrigger.h"
#include "triggers/KeyTriggerGate.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mendra;

namespace {

using D = KeyTriggerDecision;

constexpr quint16 section = KeyTrigger::isoSectionKeyCode;
constexpr quint16 f18 = KeyTrigger::f18KeyCode;
constexpr EventFlags none = 0;
// The flags carry a further low bit beside the modifier's own, so the gate has to test bits;
// comparing the whole value would miss the modifier.
constexpr EventFlags command = TriggerKeys::commandBit | 0x8;
constexpr EventFlags shift = TriggerKeys::shiftBit | 0x2;
constexpr EventFlags fn = TriggerKeys::fnBit;
constexpr EventFlags capsLock = 0x10000;

// One step of a trace with the decision expected from the gate. A reset has no decision, so its
// default value is not compared.
struct KeyStep {
    enum Kind { down, repeat, up, reset } kind;
    quint16 code = 0;
    EventFlags flags = 0;
    D decision = D::passThrough;
};

KeyStep down(quint16 code, EventFlags flags, D decision) { return {KeyStep::down, code, flags, decision}; }
KeyStep repeat(quint16 code, EventFlags flags, D decision) { return {KeyStep::repeat, code, flags, decision}; }
// keyUp takes no flags: whether a release is swallowed depends on the held slot, not on the
// modifiers at that moment.
KeyStep up(quint16 code, D decision) { return {KeyStep::up, code, 0, decision}; }
KeyStep resetGate() { return {KeyStep::reset}; }

const char* name(D decision)
{
    switch (decision) {
    case D::fire:
        return "fire";
    case D::swallow:
        return "swallow";
    case D::passThrough:
        return "passThrough";
    }
    return "?";
}

} // namespace

TEST(KeyTriggerGate, AliasesNeverHoldTheTriggerKeyItself)
{
    // The constructor takes the trigger key out of the aliases. The difference matters because fn
    // blocks the trigger key but not an alias.
    const KeyTriggerGate gate(section, {f18, section});
    EXPECT_EQ(gate.keyCode(), section);
    EXPECT_EQ(gate.aliases(), QSet<quint16>{f18});
    EXPECT_EQ(gate.held(), std::nullopt);
}

TEST(KeyTriggerGate, KeyEventTraces)
{
    // The held slot explains most of these traces. After a lost release it is still full, so the
    // next press is swallowed until reset() empties it. A press with Command never fills it, so
    // the release passes as well. When section is pressed while f18 is held, it replaces f18 in
    // the slot, and f18's release then passes. For a key already in the slot, the slot is decisive
    // and modifiers that join later are not.
    const struct {
        const char* name;
        std::vector<KeyStep> steps;
    } cases[] = {
        {"one press fires once; repeats and the release are swallowed; the next press fires again",
         {down(section, none, D::fire), repeat(section, none, D::swallow), repeat(section, none, D::swallow),
          up(section, D::swallow), down(section, none, D::fire), up(section, D::swallow)}},
        {"a lost release: the next press is swallowed until the gate is reset",
         {down(section, none, D::fire), down(section, none, D::swallow), resetGate(), down(section, none, D::fire)}},
        {"with Command held the key works as usual, down and up",
         {down(section, command, D::passThrough), up(section, D::passThrough)}},
        {"fn held blocks the trigger key but not an alias",
         {down(section, fn, D::passThrough), down(f18, fn, D::fire), up(f18, D::swallow)}},
        {"Shift held blocks an alias", {down(f18, shift, D::passThrough), up(f18, D::passThrough)}},
        {"Caps Lock never matters", {down(section, capsLock, D::fire), up(section, D::swallow)}},
        {"other keys always pass",
         {down(0, none, D::passThrough), repeat(0, none, D::passThrough), up(0, D::passThrough)}},
        {"an alias fires and holds like the key; a second trigger key down takes over the held slot",
         {down(f18, none, D::fire), repeat(f18, none, D::swallow), down(section, none, D::fire),
          up(f18, D::passThrough), up(section, D::swallow)}},
        {"a repeat that arrives without its press is swallowed", {repeat(section, none, D::swallow)}},
        // A modifier pressed while the fired key is still down must not let its repeats or its release through.
        {"repeats of a fired key stay swallowed once Command or Shift joins",
         {down(section, none, D::fire), repeat(section, command, D::swallow), repeat(section, shift, D::swallow),
          up(section, D::swallow)}},
        {"a second press of a fired key with Command held is swallowed too",
         {down(section, none, D::fire), down(section, command, D::swallow), up(section, D::swallow)}},
        {"repeats of an alias stay swallowed once Shift joins",
         {down(f18, none, D::fire), repeat(f18, shift, D::swallow), up(f18, D::swallow)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new gate, so a key left held by one trace cannot change the next.
        KeyTriggerGate gate(section, {f18});
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const KeyStep& step = c.steps[i];
            SCOPED_TRACE(i);
            switch (step.kind) {
            case KeyStep::down:
            case KeyStep::repeat:
                EXPECT_STREQ(name(gate.keyDown(step.code, step.flags, step.kind == KeyStep::repeat)),
                             name(step.decision));
                break;
            case KeyStep::up:
                EXPECT_STREQ(name(gate.keyUp(step.code)), name(step.decision));
                break;
            case KeyStep::reset:
                gate.reset();
                EXPECT_EQ(gate.held(), std::nullopt);
                break;
            }
        }
    }
}

TEST(KeyTriggerGate, HeldFollowsTheFiredKey)
{
    KeyTriggerGate gate(section, {f18});
    // An alias is stored in the slot under its own code, not under that of the trigger key.
    gate.keyDown(f18, none, false);
    EXPECT_EQ(gate.held(), f18);
    gate.keyUp(f18);
    EXPECT_EQ(gate.held(), std::nullopt);
}

TEST(KeyTrigger, LayoutFamilyAndSectionKeyCode)
{
    EXPECT_EQ(KeyTrigger::carbonISO, 0x49534F20u);
    EXPECT_EQ(KeyTrigger::carbonJIS, 0x4A495320u);
    EXPECT_EQ(KeyTrigger::family(KeyTrigger::carbonISO), KeyboardFamily::iso);
    EXPECT_EQ(KeyTrigger::family(KeyTrigger::carbonJIS), KeyboardFamily::jis);
    EXPECT_EQ(KeyTrigger::family(KeyTrigger::fourCharCode("ANSI")), KeyboardFamily::ansi);
    // A layout type that is neither of the two known codes counts as ansi, 0 included.
    EXPECT_EQ(KeyTrigger::family(0), KeyboardFamily::ansi);
    EXPECT_EQ(KeyTrigger::keyCode(KeyboardFamily::iso), 10);
    // ansi and jis share key code 50; iso alone uses 10.
    EXPECT_EQ(KeyTrigger::keyCode(KeyboardFamily::ansi), 50);
    EXPECT_EQ(KeyTrigger::keyCode(KeyboardFamily::jis), 50);
    // The Caps Lock bit of the traces, 0x10000, is not part of this mask.
    EXPECT_EQ(KeyTrigger::modifierMask, 0x9E0000u);
}
