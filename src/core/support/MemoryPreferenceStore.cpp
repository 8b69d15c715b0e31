/*
 * Keeps normalised values in a hash and signals a change after each store, even of an equal value,
 * and after removing a present key.
 */
#include "support/MemoryPreferenceStore.h"

namespace mendra {

bool MemoryPreferenceStore::setObject(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        remove(key);
        return true;
    }
    auto n = normalisedPreference(value);
    if (!n)
        return false;
    values_.insert(key, *n);
    emit changed(key);
    return true;
}

void MemoryPreferenceStore::remove(const QString& key)
{
    if (values_.remove(key) > 0)
        emit changed(key);
}

} // namespace mendra
