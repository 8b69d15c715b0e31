#include "support/JsonFilePreferenceStore.h"
#include "support/TypedJson.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace mendra {


JsonFilePreferenceStore::JsonFilePreferenceStore(QString path, const Logger& log, QObject* parent)
    : PreferenceStore(parent), path_(std::move(path)), log_(log)
{
    load();
}

QString JsonFilePreferenceStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/mendra/preferences.json");
}

QByteArray JsonFilePreferenceStore::serialise(const QHash<QString, QVariant>& values)
{
    QVariantMap sorted;
    for (auto it = values.begin(); it != values.end(); ++it)
        sorted.insert(it.key(), it.value());
    return TypedJson::write(sorted) + '\n';
}

std::optional<QHash<QString, QVariant>> JsonFilePreferenceStore::parse(const QByteArray& data)
{
    const auto top = TypedJson::parse(data);
    if (!top || top->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    QHash<QString, QVariant> values;
    const QVariantMap map = top->toMap();
    for (auto it = map.begin(); it != map.end(); ++it)
        values.insert(it.key(), it.value());
    return values;
}

void JsonFilePreferenceStore::load()
{
    QFile file(path_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        log_.error(QStringLiteral("preferences: cannot read %1: %2").arg(path_, file.errorString()));
        keepFileAsIs_ = true;
        return;
    }
    const QByteArray data = file.readAll();
    file.close();
    if (auto parsed = parse(data)) {
        values_ = std::move(*parsed);
        return;
    }
    const QString aside = path_ + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss.zzz'Z'"));
    if (QFile::rename(path_, aside)) {
        movedAside_ = aside;
        log_.error(QStringLiteral("preferences: unreadable file moved to %1; starting with defaults").arg(aside));
    } else {
        log_.error(QStringLiteral("preferences: unreadable file %1 could not be moved aside; changes stay in memory").arg(path_));
        keepFileAsIs_ = true;
    }
}

void JsonFilePreferenceStore::save()
{
    // A file that could not be read or moved aside is the user's data: never write over it.
    if (keepFileAsIs_) {
        lastSaveOk_ = false;
        return;
    }
    const QFileInfo info(path_);
    QDir().mkpath(info.absolutePath());
    QFile::setPermissions(info.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile file(path_);
    lastSaveOk_ = false;
    if (!file.open(QIODevice::WriteOnly)) {
        log_.error(QStringLiteral("preferences: cannot write %1: %2").arg(path_, file.errorString()));
        return;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(serialise(values_));
    if (!file.commit()) {
        log_.error(QStringLiteral("preferences: cannot write %1: %2").arg(path_, file.errorString()));
        return;
    }
    lastSaveOk_ = true;
}

void JsonFilePreferenceStore::storeValue(const QString& key, const QVariant& value)
{
    values_.insert(key, value);
    save();
}

bool JsonFilePreferenceStore::removeValue(const QString& key)
{
    if (values_.remove(key) == 0)
        return false;
    save();
    return true;
}

} // namespace mendra
