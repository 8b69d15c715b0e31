#include "install/LaunchAtLoginToggle.h"

#include "install/LaunchAtLogin.h"

namespace mendra {

LaunchAtLoginToggle::LaunchAtLoginToggle(LoginItemService& service, PreferenceStore& defaults, Logger log,
                                         QString label, QObject* parent)
    : QObject(parent),
      service_(service),
      defaults_(defaults),
      log_(log),
      label_(std::move(label)),
      on_(LaunchAtLogin::wanted(defaults))
{
}

void LaunchAtLoginToggle::setOn(bool on)
{
    if (const auto failure = LaunchAtLogin::set(on, service_, defaults_))
        log_.error(QStringLiteral("launch at login: ") + *failure);
    on_ = LaunchAtLogin::wanted(defaults_);
    emit onChanged();
}

QString LaunchAtLoginToggle::problem() const
{
    return LaunchAtLogin::problem(defaults_).value_or(QString());
}

} // namespace mendra
