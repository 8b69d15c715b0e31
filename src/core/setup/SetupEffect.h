#pragma once
#include "triggers/Trigger.h"

#include <QList>
#include <QString>

#include <optional>

namespace mendra {

// What setup asks the shell to do. Effects compare by kind and payload.
class SetupEffect {
public:
    enum class Kind {
        setTrigger,                // store `spec` as the user's trigger and apply it again
        moveToApplications,        // run the installer, which relaunches the moved copy
        openAccessibilitySettings, // run the accessibility request
        bringToFront,              // measure again, and bring the setup window forward
        restart,                   // relaunch this copy
        markOnboarded,             // the user is onboarded; make sure of the login item
        openHome,                  // close setup and show Home
    };

    static SetupEffect setTrigger(TriggerSpec spec) { return {Kind::setTrigger, spec}; }
    static SetupEffect moveToApplications() { return {Kind::moveToApplications, {}}; }
    static SetupEffect openAccessibilitySettings() { return {Kind::openAccessibilitySettings, {}}; }
    static SetupEffect bringToFront() { return {Kind::bringToFront, {}}; }
    static SetupEffect restart() { return {Kind::restart, {}}; }
    static SetupEffect markOnboarded() { return {Kind::markOnboarded, {}}; }
    static SetupEffect openHome() { return {Kind::openHome, {}}; }

    Kind kind() const { return kind_; }
    // The trigger of setTrigger.
    const std::optional<TriggerSpec>& spec() const { return spec_; }
    // "setTrigger(61, tap)", "openHome": for logs and transcripts.
    QString description() const;

    bool operator==(const SetupEffect&) const = default;

private:
    SetupEffect(Kind kind, std::optional<TriggerSpec> spec) : kind_(kind), spec_(spec) {}
    Kind kind_;
    std::optional<TriggerSpec> spec_;
};

// Every event gives none or one; callers still carry them out as a list, in order.
using SetupEffects = QList<SetupEffect>;

} // namespace mendra
