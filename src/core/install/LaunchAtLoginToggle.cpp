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
      on_(LaunchAtLogin::isOn(service, defaults))
{
    // The status menu's item changes the same wish: an open Settings window shows it at once.
    connect(&defaults_, &PreferenceStore::changed, this, [this](const QString& key) {
        if (changing_ || (key != LaunchAtLogin::wantedKey && key != LaunchAtLogin::errorKey))
            return;
        refresh();
    });
}

void LaunchAtLoginToggle::setOn(bool on)
{
    // Told once, below, whatever the change wrote.
    changing_ = true;
    const auto failure = LaunchAtLogin::set(on, service_, defaults_);
    changing_ = false;
    if (failure)
        log_.error(QStringLiteral("launch at login: ") + *failure);
    refresh();
}

void LaunchAtLoginToggle::refresh()
{
    on_ = LaunchAtLogin::isOn(service_, defaults_);
    emit onChanged();
}

QString LaunchAtLoginToggle::problem() const
{
    return LaunchAtLogin::problem(service_, defaults_).value_or(QString());
}

} // namespace mendra
