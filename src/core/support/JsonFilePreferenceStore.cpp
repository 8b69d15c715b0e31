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
    retry_.setSingleShot(true);
    retry_.setInterval(retryMs);
    connect(&retry_, &QTimer::timeout, this, &JsonFilePreferenceStore::flush);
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

JsonFilePreferenceStore::~JsonFilePreferenceStore()
{
    if (!unsaved_.isEmpty())
        flush();
}

std::optional<QString> JsonFilePreferenceStore::unsavedFolder() const
{
    if (!failing_)
        return std::nullopt;
    return QFileInfo(path_).absolutePath();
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

std::optional<QString> JsonFilePreferenceStore::write(const QHash<QString, QVariant>& values)
{
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = serialise(values);
    // The bytes reach the disk before the commit: a write that fails only as the commit flushes it would still
    // put the short file in the place of the whole one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        file.commit();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

bool JsonFilePreferenceStore::update(const QString& key, const std::optional<QVariant>& value)
{
    ensureFolder();
    const bool had = values_.contains(key);
    unsaved_.insert(key, value);
    QStringList others;
    bool wasOnDisk = false;
    {
        const FileLock lock(lockPath());
        if (!lock.isLocked())
            log_.error(QStringLiteral("preferences: cannot lock %1: %2; writing without the lock")
                           .arg(lockPath(), lock.error()));
        const OnDisk disk = read();
        wasOnDisk = disk.values.contains(key);
        others = save(disk);
        others.removeAll(key);
    }
    watch();
    announce(others);
    return had || wasOnDisk;
}

QStringList JsonFilePreferenceStore::save(const OnDisk& disk)
{
    QHash<QString, QVariant> values;
    std::optional<QString> unwritable; // why the file must not be written
    bool changesFile = false;
    switch (disk.state) {
    case OnDisk::State::missing:
    case OnDisk::State::parsed:
        values = disk.values;
        break;
    case OnDisk::State::cannotOpen:
        // What cannot be read is the user's data: never written over.
        values = values_;
        unwritable = QStringLiteral("the file cannot be read");
        break;
    case OnDisk::State::unparseable:
        values = values_;
        changesFile = true;
        if (moveAside())
            log_.error(QStringLiteral("preferences: unreadable file moved to %1; the values in memory are kept")
                           .arg(movedAside_));
        else
            unwritable = QStringLiteral("the unreadable file cannot be moved aside");
        break;
    }
    for (auto it = unsaved_.cbegin(); it != unsaved_.cend(); ++it) {
        if (it.value()) {
            changesFile = changesFile || !sameStored(values.value(it.key()), *it.value());
            values.insert(it.key(), *it.value());
        } else {
            changesFile = values.remove(it.key()) > 0 || changesFile;
        }
    }
    if (unwritable)
        saved(false, *unwritable);
    else if (!changesFile)
        saved(true, {});
    else {
        const std::optional<QString> failure = write(values);
        saved(!failure, failure.value_or(QString()));
    }
    return take(values);
}

void JsonFilePreferenceStore::saved(bool ok, const QString& why)
{
    if (ok)
        unsaved_.clear();
    const bool failing = !unsaved_.isEmpty();
    if (failing)
        retry_.start();
    else
        retry_.stop();
    if (failing == failing_)
        return;
    // Said once a run of failures: every retry would say the same.
    failing_ = failing;
    if (failing)
        log_.error(QStringLiteral("preferences: cannot write %1: %2; changes are kept in memory and written when it "
                                  "can be")
                       .arg(path_, why));
    else
        log_.log(QStringLiteral("preferences: written to %1 again").arg(path_));
    emit saveProblemChanged();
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
        // Another process's values, with what this one could not write yet over them; a file spoilt meanwhile is
        // moved aside as at start, and what this process holds goes into a new one.
        if (disk.state != OnDisk::State::cannotOpen)
            changedKeys = save(disk);
    }
    watch();
    if (!changedKeys.isEmpty())
        log_.log(QStringLiteral("preferences: changed by another process: %1").arg(changedKeys.join(QStringLiteral(", "))));
    announce(changedKeys);
}

void JsonFilePreferenceStore::flush()
{
    if (unsaved_.isEmpty())
        return;
    ensureFolder();
    QStringList changedKeys;
    {
        const FileLock lock(lockPath());
        changedKeys = save(read());
    }
    watch();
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
