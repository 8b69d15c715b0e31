/*
 * Reconciles two records of one choice: the wish kept in the preferences and the login item the
 * desktop reports. Launch (ensure) and the user's switch (set) both go through reach(), which
 * compares the two, calls the service only where they differ, and then records the outcome. The
 * query functions read the same two keys and the live status, so they reflect a change as soon as
 * reach() has stored it.
 */
#include "install/LaunchAtLogin.h"

#include "shell/Brand.h"

namespace mendra::LaunchAtLogin {

namespace {

struct Reached {
    bool called = false;
    std::optional<QString> failure;
};

// The one place that registers or unregisters. Reads the status once. `asked`: the user turned the switch,
// which may switch on again what the desktop switched off; a launch never does.
Reached reach(bool want, bool asked, LoginItemService& service, PreferenceStore& defaults)
{
    const LoginItemStatus status = service.status();
    const bool switchedOff = status == LoginItemStatus::requiresApproval;
    Reached r;
    // With want true and the entry switched off, a launch (asked false) matches neither branch:
    // nothing is called, yet the code below still counts that as success.
    if (want && (status == LoginItemStatus::notRegistered || (switchedOff && asked))) {
        r.called = true;
        r.failure = service.registerItem();
    } else if (!want && (status == LoginItemStatus::enabled || switchedOff)) {
        r.called = true;
        r.failure = service.unregisterItem();
    }
    // Returning here keeps the old wish beside the new error. If switching off fails while the
    // wish is true, wanted() still answers true and the next ensure() tries to register, not to
    // unregister.
    if (r.failure) {
        defaults.setString(errorKey, *r.failure);
        return r;
    }
    defaults.remove(errorKey);
    defaults.setBool(wantedKey, want);
    return r;
}

} // namespace

QString toggleLabel()
{
    return QStringLiteral("Start %1 when you log in").arg(Brand::name);
}

QString approvalLine()
{
    return QStringLiteral("Switched off in your desktop's startup settings");
}

bool wanted(const PreferenceStore& defaults)
{
    return defaults.boolean(wantedKey).value_or(true);
}

bool isOn(const LoginItemService& service, const PreferenceStore& defaults)
{
    return wanted(defaults) && service.status() != LoginItemStatus::requiresApproval;
}

bool ensure(LoginItemService& service, PreferenceStore& defaults, InstallLocation location)
{
    if (!location.isInstalled())
        return false;
    // A failed registration does not end the attempts: the wish stays, so a later launch from an
    // applications folder tries again.
    const Reached r = reach(wanted(defaults), false, service, defaults);
    return r.called && !r.failure;
}

std::optional<QString> set(bool on, LoginItemService& service, PreferenceStore& defaults)
{
    return reach(on, true, service, defaults).failure;
}

std::optional<QString> problem(const LoginItemService& service, const PreferenceStore& defaults)
{
    if (const auto error = defaults.string(errorKey))
        return QString(problemPrefix) + *error;
    if (wanted(defaults) && service.status() == LoginItemStatus::requiresApproval)
        return approvalLine();
    return std::nullopt;
}

} // namespace mendra::LaunchAtLogin
