#include "install/LaunchAtLogin.h"

#include "shell/Brand.h"

namespace mendra::LaunchAtLogin {

namespace {

struct Reached {
    bool called = false;
    std::optional<QString> failure;
};

// The one place that registers or unregisters. Reads the status once.
Reached reach(bool want, LoginItemService& service, PreferenceStore& defaults)
{
    const LoginItemStatus status = service.status();
    Reached r;
    if (want && status == LoginItemStatus::notRegistered) {
        r.called = true;
        r.failure = service.registerItem();
    } else if (!want && status == LoginItemStatus::enabled) {
        r.called = true;
        r.failure = service.unregisterItem();
    }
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

bool wanted(const PreferenceStore& defaults)
{
    return defaults.boolean(wantedKey).value_or(true);
}

bool ensure(LoginItemService& service, PreferenceStore& defaults, InstallLocation location)
{
    if (!location.isInstalled())
        return false;
    const Reached r = reach(wanted(defaults), service, defaults);
    return r.called && !r.failure;
}

std::optional<QString> set(bool on, LoginItemService& service, PreferenceStore& defaults)
{
    return reach(on, service, defaults).failure;
}

std::optional<QString> problem(const PreferenceStore& defaults)
{
    if (const auto error = defaults.string(errorKey))
        return QString(problemPrefix) + *error;
    return std::nullopt;
}

} // namespace mendra::LaunchAtLogin
