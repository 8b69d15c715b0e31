#pragma once
#include "support/PreferenceStore.h"

#include <QHash>

namespace mendra {

// Preferences held in memory only: for practice runs, probes and tests.
class MemoryPreferenceStore final : public PreferenceStore {
    Q_OBJECT
public:
    using PreferenceStore::PreferenceStore;

    QVariant object(const QString& key) const override { return values_.value(key); }
    QStringList keys() const override { return values_.keys(); }

protected:
    void storeValue(const QString& key, const QVariant& value) override { values_.insert(key, value); }
    bool removeValue(const QString& key) override { return values_.remove(key) > 0; }

private:
    QHash<QString, QVariant> values_;
};

} // namespace mendra
