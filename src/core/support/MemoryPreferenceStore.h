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
    bool setObject(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    QStringList keys() const override { return values_.keys(); }

private:
    QHash<QString, QVariant> values_;
};

} // namespace mendra
