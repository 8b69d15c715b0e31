#include "support/JsonFilePreferenceStore.h"
#include "support/FileLock.h"
#include "support/TypedJson.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace mendra {

namespace {

// Equal in kind as well as in value: 2 and 2.0 are different preferences.
bool sameStored(const QVariant& a, const QVariant& b)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || TypedJson::write(a) == TypedJson::write(b);
}

} // namespace

JsonFilePreferenceStore::JsonFilePreferenceStore(QString path, const Logger& log, QObject* parent)
    : PreferenceStore(parent), path_(std::move(path)), log_(log)
{
    settle_.setSingleShot(true);
    settle_.setInterval(settleMs);
    connect(&settle_, &QTimer::timeout, this, &JsonFilePreferenceStore::reload);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
    {
        // Without the folder there is no lock file either, and nothing to read.
        const FileLock lock(lockPath());
        const OnDisk disk = read();
        if (disk.state == OnDisk::State::parsed)
            values_ = disk.values;
        else if (disk.state == OnDisk::State::unparseable && moveAside())
            log_.error(QStringLiteral("preferences: unreadable file moved to %1; starting with defaults").arg(movedAside_));
    }
    watch();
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

JsonFilePreferenceStore::OnDisk JsonFilePreferenceStore::read()
{
    OnDisk disk;
    QFile file(path_);
    if (!file.exists())
        return disk;
    if (!file.open(QIODevice::ReadOnly)) {
        log_.error(QStringLiteral("preferences: cannot read %1: %2").arg(path_, file.errorString()));
        disk.state = OnDisk::State::cannotOpen;
        return disk;
    }
    if (auto parsed = parse(file.readAll())) {
        disk.state = OnDisk::State::parsed;
        disk.values = std::move(*parsed);
    } else {
        disk.state = OnDisk::State::unparseable;
    }
    return disk;
}

bool JsonFilePreferenceStore::moveAside()
{
    const QString aside = path_ + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss.zzz'Z'"));
    if (QFile::rename(path_, aside)) {
        movedAside_ = aside;
        return true;
    }
    log_.error(QStringLiteral("preferences: unreadable file %1 could not be moved aside; changes stay in memory").arg(path_));
    return false;
}

void JsonFilePreferenceStore::ensureFolder() const
{
    const QString folder = QFileInfo(path_).absolutePath();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool JsonFilePreferenceStore::write(const QHash<QString, QVariant>& values)
{
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        log_.error(QStringLiteral("preferences: cannot write %1: %2").arg(path_, file.errorString()));
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(serialise(values));
    if (!file.commit()) {
        log_.error(QStringLiteral("preferences: cannot write %1: %2").arg(path_, file.errorString()));
        return false;
    }
    return true;
}

bool JsonFilePreferenceStore::update(const QString& key, const std::optional<QVariant>& value)
{
    ensureFolder();
    bool had = values_.contains(key);
    QStringList others;
    {
        const FileLock lock(lockPath());
        if (!lock.isLocked())
            log_.error(QStringLiteral("preferences: cannot lock %1: %2; writing without the lock")
                           .arg(lockPath(), lock.error()));
        const OnDisk disk = read();
        QHash<QString, QVariant> values;
        bool writable = true;
        switch (disk.state) {
        case OnDisk::State::missing:
            break;
        case OnDisk::State::parsed:
            values = disk.values;
            break;
        case OnDisk::State::cannotOpen:
            // What cannot be read is the user's data: never written over.
            values = values_;
            writable = false;
            break;
        case OnDisk::State::unparseable:
            values = values_;
            writable = moveAside();
            if (writable)
                log_.error(QStringLiteral("preferences: unreadable file moved to %1; the values in memory are kept")
                               .arg(movedAside_));
            break;
        }
        had = had || values.contains(key);
        bool changesFile = true;
        if (value)
            values.insert(key, *value);
        else
            changesFile = values.remove(key) > 0 || disk.state == OnDisk::State::unparseable;
        if (!writable)
            lastSaveOk_ = false;
        else if (changesFile)
            lastSaveOk_ = write(values);
        others = take(values);
        others.removeAll(key);
    }
    watch();
    announce(others);
    return had;
}

QStringList JsonFilePreferenceStore::take(const QHash<QString, QVariant>& values)
{
    QSet<QString> keys(values_.keyBegin(), values_.keyEnd());
    keys.unite(QSet<QString>(values.keyBegin(), values.keyEnd()));
    QStringList changed;
    for (const QString& key : keys)
        if (!sameStored(values_.value(key), values.value(key)))
            changed.append(key);
    std::sort(changed.begin(), changed.end());
    values_ = values;
    return changed;
}

void JsonFilePreferenceStore::announce(const QStringList& keys)
{
    for (const QString& key : keys)
        emit changed(key);
}

void JsonFilePreferenceStore::reload()
{
    settle_.stop();
    QStringList changedKeys;
    {
        const FileLock lock(lockPath());
        const OnDisk disk = read();
        switch (disk.state) {
        case OnDisk::State::missing:
        case OnDisk::State::parsed:
            changedKeys = take(disk.values);
            break;
        case OnDisk::State::cannotOpen:
            break;
        case OnDisk::State::unparseable:
            // Moved aside as at start, but what this process holds is the user's: it goes into a new file.
            if (moveAside()) {
                log_.error(QStringLiteral("preferences: unreadable file moved to %1; the values in memory are kept")
                               .arg(movedAside_));
                lastSaveOk_ = write(values_);
            }
            break;
        }
    }
    watch();
    if (!changedKeys.isEmpty())
        log_.log(QStringLiteral("preferences: changed by another process: %1").arg(changedKeys.join(QStringLiteral(", "))));
    announce(changedKeys);
}

void JsonFilePreferenceStore::watch()
{
    // The file is replaced by rename, so its watch follows a new inode each time: watched afresh. Its folder
    // sees the replacement itself; while the folder does not exist, the nearest folder that does stands in.
    QStringList wanted;
    QString folder = QFileInfo(path_).absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    wanted.append(folder);
    if (QFileInfo::exists(path_))
        wanted.append(path_);
    const QStringList watched = watcher_.files() + watcher_.directories();
    for (const QString& path : watched)
        if (path == path_ || !wanted.contains(path))
            watcher_.removePath(path);
    for (const QString& path : wanted)
        if (path == path_ || !watched.contains(path))
            watcher_.addPath(path);
}

void JsonFilePreferenceStore::storeValue(const QString& key, const QVariant& value)
{
    update(key, value);
}

bool JsonFilePreferenceStore::removeValue(const QString& key)
{
    return update(key, std::nullopt);
}

} // namespace mendra
