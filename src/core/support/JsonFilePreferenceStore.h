#pragma once
#include "support/Logger.h"
#include "support/PreferenceStore.h"

#include <QHash>

namespace mendra {

// The user's preferences in one JSON file, rewritten atomically (mode 0600) on every change.
// Integers stay integers and doubles stay doubles. A file that cannot be parsed is moved aside, never
// overwritten, and the store starts empty, saying so in the log.
class JsonFilePreferenceStore final : public PreferenceStore {
    Q_OBJECT
public:
    JsonFilePreferenceStore(QString path, const Logger& log, QObject* parent = nullptr);

    // $XDG_CONFIG_HOME/mendra/preferences.json
    static QString defaultPath();

    QVariant object(const QString& key) const override { return values_.value(key); }
    QStringList keys() const override { return values_.keys(); }

    QString path() const { return path_; }
    // Where an unreadable file was moved at start, if it was.
    QString movedAsidePath() const { return movedAside_; }
    // False after a write failed; the values stay in memory.
    bool lastSaveSucceeded() const { return lastSaveOk_; }

    // The file format, exposed for tests.
    static QByteArray serialise(const QHash<QString, QVariant>& values);
    static std::optional<QHash<QString, QVariant>> parse(const QByteArray& data);

protected:
    void storeValue(const QString& key, const QVariant& value) override;
    bool removeValue(const QString& key) override;

private:
    void load();
    void save();

    QString path_;
    Logger log_;
    QHash<QString, QVariant> values_;
    QString movedAside_;
    bool lastSaveOk_ = true;
    bool keepFileAsIs_ = false;
};

} // namespace mendra
