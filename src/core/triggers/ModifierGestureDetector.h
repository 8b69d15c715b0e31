#pragma once
#include "triggers/Trigger.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace mendra {

// A finished gesture on one modifier key.
class ModifierGesture {
public:
    enum class Kind { tap, doubleTap };

    static constexpr ModifierGesture tap(quint16 code) { return {Kind::tap, code}; }
    static constexpr ModifierGesture doubleTap(quint16 code) { return {Kind::doubleTap, code}; }

    constexpr Kind kind() const { return kind_; }
    constexpr quint16 code() const { return code_; }
    // "tap(61)", "doubleTap(58)": for logs and test output.
    QString description() const;

    bool operator==(const ModifierGesture&) const = default;

private:
    constexpr ModifierGesture(Kind kind, quint16 code) : kind_(kind), code_(code) {}
    Kind kind_;
    quint16 code_;
};

// Turns the changed-modifier events of the desktop into clean solo taps and double taps of one modifier key.
// Times are event timestamps in seconds; the detector never reads a clock.
class ModifierGestureDetector {
public:
    // Longest hold of a tap.
    static constexpr double tapMax = 0.35;
    // Gap allowed between a tap's release and the second press, and the delay from a release to its deadline.
    static constexpr double doubleWindow = 0.25;
    // A hair under doubleWindow, so a tick at exactly the deadline always reports, whatever the rounding.
    static constexpr double expiry = 0.249999999;

    struct Down {
        quint16 code;
        double at;
        bool clean;
        bool second;   // the second tap of a double tap
        bool absorbed; // follows a reported gesture of the same key: its release reports nothing
        bool operator==(const Down&) const = default;
    };
    struct Release {
        quint16 code;
        double at;
        bool operator==(const Release&) const = default;
    };

    // One changed-modifier event: the key code and the whole flags word, side bits included.
    QList<ModifierGesture> flagsChanged(quint16 keyCode, EventFlags flags, double at);
    // Reports a pending tap whose time has come.
    QList<ModifierGesture> tick(double at);
    // When a pending tap falls due; the caller arranges a tick then.
    std::optional<double> deadline() const;
    // Any key press or mouse press spoils whatever was under way.
    void interrupted();

    const std::optional<Down>& down() const { return down_; }
    const std::optional<Release>& pending() const { return pending_; }
    const std::optional<Release>& reported() const { return reported_; }

    bool operator==(const ModifierGestureDetector&) const = default;

private:
    std::optional<ModifierGesture> expire(double at);

    std::optional<Down> down_;
    std::optional<Release> pending_;
    std::optional<Release> reported_;
};

} // namespace mendra
