#pragma once
#include "triggers/Trigger.h"

#include <QString>

#include <initializer_list>

namespace mendra {

// The device-independent modifier state: which modifiers are down, whatever the side.
class ModifierKeys {
public:
    enum Key : int { shift = 1, control = 2, option = 4, command = 8, function = 16 };

    constexpr ModifierKeys() = default;
    constexpr ModifierKeys(Key key) : raw_(key) {}
    constexpr ModifierKeys(std::initializer_list<Key> keys)
    {
        for (const Key key : keys)
            raw_ |= key;
    }
    static constexpr ModifierKeys fromRaw(int raw) { return ModifierKeys(raw, 0); }

    constexpr int rawValue() const { return raw_; }
    constexpr bool isEmpty() const { return raw_ == 0; }
    constexpr bool contains(Key key) const { return (raw_ & key) == key; }
    constexpr void insert(Key key) { raw_ |= key; }
    constexpr ModifierKeys without(ModifierKeys other) const { return fromRaw(raw_ & ~other.raw_); }
    // "{shift, option}": for test output.
    QString description() const;

    bool operator==(const ModifierKeys&) const = default;

private:
    constexpr ModifierKeys(int raw, int) : raw_(raw) {}
    int raw_ = 0;
};

// What the double-tap detector sees: a changed modifier state, or a key or mouse press. Times in seconds.
class TapEvent {
public:
    enum class Kind { modifiers, keyDown, mouseDown };

    static constexpr TapEvent modifiers(ModifierKeys keys, double at) { return {Kind::modifiers, keys, at}; }
    static constexpr TapEvent keyDown(double at) { return {Kind::keyDown, {}, at}; }
    static constexpr TapEvent mouseDown(double at) { return {Kind::mouseDown, {}, at}; }

    constexpr Kind kind() const { return kind_; }
    // The modifier state after the change; empty for presses.
    constexpr ModifierKeys keys() const { return keys_; }
    constexpr double at() const { return at_; }

    bool operator==(const TapEvent&) const = default;

private:
    constexpr TapEvent(Kind kind, ModifierKeys keys, double at) : kind_(kind), keys_(keys), at_(at) {}
    Kind kind_;
    ModifierKeys keys_;
    double at_;
};

enum class TapOutput { none, fire };

// Recognises two quick taps of Option, or of Command, with nothing else held. It fires at the second release;
// taps that follow quickly belong to the same burst and fire nothing.
class DoubleTapDetector {
public:
    // From the first press to the second release; also how long after a burst a press is absorbed.
    static constexpr double window = 0.35;
    // Longest hold of each tap.
    static constexpr double maxHold = 0.25;

    struct State {
        enum class Kind { firstDown, firstUp, secondDown, burst, idle, dirty };
        Kind kind = Kind::idle;
        double start = 0;       // firstDown, firstUp, secondDown: the first press
        double pressed = 0;     // secondDown: the second press
        double lastRelease = 0; // burst
        bool held = false;      // burst: a further press of the burst is down

        static State firstDown(double start) { return {Kind::firstDown, start}; }
        static State firstUp(double start) { return {Kind::firstUp, start}; }
        static State secondDown(double start, double pressed) { return {Kind::secondDown, start, pressed}; }
        static State burst(double lastRelease, bool held) { return {Kind::burst, 0, 0, lastRelease, held}; }
        static State idle() { return {}; }
        static State dirty() { return {Kind::dirty}; }

        bool operator==(const State&) const = default;
    };

    explicit DoubleTapDetector(TapModifier target) : target_(target) {}

    TapOutput handle(const TapEvent& event);

    TapModifier target() const { return target_; }
    const State& state() const { return state_; }

    bool operator==(const DoubleTapDetector&) const = default;

private:
    TapOutput modifiersChanged(ModifierKeys keys, double at);

    TapModifier target_;
    State state_;
    ModifierKeys held_;
};

} // namespace mendra
