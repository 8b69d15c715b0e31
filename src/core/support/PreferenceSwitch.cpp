/*
 * Caches what the reader makes of one preference; a store change and setOn() both lead to
 * reread(), which updates the cache and notifies only on a difference.
 */
#include "support/PreferenceSwitch.h"

namespace mendra {

PreferenceSwitch::PreferenceSwitch(PreferenceStore& defaults, QString key, Reader reader, QString label,
                                   QObject* parent)
    : QObject(parent),
      defaults_(defaults),
      key_(std::move(key)),
      reader_(std::move(reader)),
      label_(std::move(label)),
      on_(reader_(defaults_))
{
    connect(&defaults_, &PreferenceStore::changed, this, [this](const QString& changed) {
        if (changed == key_)
            reread();
    });
}

void PreferenceSwitch::setOn(bool on)
{
    defaults_.setBool(key_, on);
    reread();
}

void PreferenceSwitch::reread()
{
    const bool now = reader_(defaults_);
    if (now == on_)
        return;
    // Set before notifying, so a reread() nested in a handler compares against the new value.
    on_ = now;
    emit onChanged();
    if (on_ && switchedOn)
        switchedOn();
}

} // namespace mendra
