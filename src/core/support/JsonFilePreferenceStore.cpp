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

// A count as stored; an absent one is none yet.
std::optional<qint64> countIn(const QVariant& stored)
{
    if (!stored.isValid())
        return 0;
    return wholeNumber(stored);
}

// `mine`, counted from `from`, with the increase put onto `now` (another process's count); a count or a
// dictionary of counts. Where `now` or `from` is no count at all, `mine` as it is.
QVariant addedCount(const QVariant& now, const QVariant& from, const QVariant& mine)
{
    if (mine.typeId() != QMetaType::QVariantMap) {
        const auto n = countIn(now);
        const auto f = countIn(from);
        const auto m = wholeNumber(mine);
        if (!n || !f || !m)
            return mine;
        return QVariant(qlonglong(*n + (*m - *f)));
    }
    const bool mapsOrAbsent = (!now.isValid() || now.typeId() == QMetaType::QVariantMap)
        && (!from.isValid() || from.typeId() == QMetaType::QVariantMap);
    if (!mapsOrAbsent)
        return mine;
    const QVariantMap n = now.toMap();
    const QVariantMap f = from.toMap();
    const QVariantMap m = mine.toMap();
    QVariantMap out = n;
    // What this process took out (a word learned, the fewest counts over the cap) stays out.
    for (auto it = f.cbegin(); it != f.cend(); ++it)
        if (!m.contains(it.key()))
            out.remove(it.key());
    for (auto it = m.cbegin(); it != m.cend(); ++it) {
        const auto there = countIn(n.value(it.key()));
        const auto base = countIn(f.value(it.key()));
        const auto mineCount = wholeNumber(it.value());
        if (there && base && mineCount)
            out.insert(it.key(), qlonglong(*there + (*mineCount - *base)));
        else
            out.insert(it.key(), it.value());
    }
    return QVariant(out);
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
        if (disk.state == OnDisk::State::parsed) {
            values_ = disk.values;
        } else if (disk.state == OnDisk::State::cannotOpen) {
            tell(QStringLiteral("the file cannot be read (%1)").arg(disk.error),
                 QStringLiteral("preferences: %1 cannot be read (%2); starting with defaults").arg(path_, disk.error));
        } else if (disk.state == OnDisk::State::unparseable) {
            if (const auto failure = moveAside())
                tell(*failure, QStringLiteral("preferences: unreadable file %1 could not be moved aside (%2); starting "
                                              "with defaults")
                                   .arg(path_, *failure));
            else
                log_.error(
                    QStringLiteral("preferences: unreadable file moved to %1; starting with defaults").arg(movedAside_));
        }
    }
    watch();
}

JsonFilePreferenceStore::~JsonFilePreferenceStore()
{
    if (!unsaved_.isEmpty())
        flush();
    if (unsaved_.isEmpty())
        return;
    QStringList lost = unsaved_.keys();
    std::sort(lost.begin(), lost.end());
    log_.error(QStringLiteral("preferences: quitting with changes not written to %1, lost: %2")
                   .arg(path_, lost.join(QStringLiteral(", "))));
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

JsonFilePreferenceStore::Seen JsonFilePreferenceStore::look(const QString& path)
{
    Seen seen;
    QFile file(path);
    if (!file.exists())
        return seen;
    if (!file.open(QIODevice::ReadOnly)) {
        seen.state = OnDisk::State::cannotOpen;
        return seen;
    }
    seen.state = OnDisk::State::parsed;
    seen.bytes = file.readAll();
    return seen;
}

JsonFilePreferenceStore::OnDisk JsonFilePreferenceStore::read()
{
    OnDisk disk;
    QFile file(path_);
    seen_ = Seen{};
    if (!file.exists())
        return disk;
    if (!file.open(QIODevice::ReadOnly)) {
        disk.state = OnDisk::State::cannotOpen;
        disk.error = file.errorString();
        seen_.state = disk.state;
        return disk;
    }
    seen_.state = OnDisk::State::parsed;
    seen_.bytes = file.readAll();
    if (auto parsed = parse(seen_.bytes)) {
        disk.state = OnDisk::State::parsed;
        disk.values = std::move(*parsed);
    } else {
        disk.state = OnDisk::State::unparseable;
    }
    return disk;
}

std::optional<QString> JsonFilePreferenceStore::moveAside()
{
    const QString aside = path_ + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss.zzz'Z'"));
    QFile file(path_);
    if (!file.rename(aside))
        return QStringLiteral("the unreadable file cannot be moved aside (%1)").arg(file.errorString());
    movedAside_ = aside;
    seen_ = Seen{};
    return std::nullopt;
}

void JsonFilePreferenceStore::oweAll()
{
    // The new file starts empty: every value in memory goes into it, and no kept change is another's to undo.
    for (auto it = values_.cbegin(); it != values_.cend(); ++it)
        if (!unsaved_.contains(it.key()))
            unsaved_.insert(it.key(), Kept{it.value(), QVariant(), false});
    for (Kept& kept : unsaved_)
        kept.from = QVariant();
}

void JsonFilePreferenceStore::ensureFolder() const
{
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    // Only when it differs: a change of mode wakes the folder's watch.
    const QFileDevice::Permissions all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions wanted = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if ((QFile::permissions(folder) & all) != wanted)
        QFile::setPermissions(folder, wanted);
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
    seen_ = Seen{OnDisk::State::parsed, bytes};
    return std::nullopt;
}

bool JsonFilePreferenceStore::update(const QString& key, const std::optional<QVariant>& value, bool counting)
{
    ensureFolder();
    const bool had = values_.contains(key);
    QStringList others;
    bool wasOnDisk = false;
    {
        const FileLock lock(lockPath());
        if (!lock.isLocked()) {
            const QString why = lock.error();
            if (why != lockProblem_)
                log_.error(QStringLiteral("preferences: cannot lock %1: %2; writing without the lock").arg(lockPath(), why));
            lockProblem_ = why;
        } else {
            lockProblem_.clear();
        }
        const OnDisk disk = read();
        const bool known = disk.state == OnDisk::State::missing || disk.state == OnDisk::State::parsed;
        wasOnDisk = disk.values.contains(key);
        const auto previous = unsaved_.constFind(key);
        Kept kept{value, std::nullopt, false};
        if (counting && value && (previous == unsaved_.cend() || previous->counting)) {
            // Counted from what this process held, the value the caller counted on.
            kept.counting = true;
            kept.from = previous != unsaved_.cend() ? previous->from : std::optional<QVariant>(values_.value(key));
        } else if (known) {
            kept.from = disk.values.value(key);
        } else if (previous != unsaved_.cend()) {
            kept.from = previous->from;
        }
        unsaved_.insert(key, kept);
        // While writing fails, the timer alone tries again.
        others = save(disk, !failing_);
        others.removeAll(key);
    }
    watch();
    announce(others);
    return had || wasOnDisk;
}

QStringList JsonFilePreferenceStore::save(const OnDisk& disk, bool mayWrite)
{
    QHash<QString, QVariant> values;
    std::optional<QString> unwritable; // why the file must not be written
    bool fromFile = true;              // `values` are the file's
    bool changesFile = false;
    switch (disk.state) {
    case OnDisk::State::missing:
    case OnDisk::State::parsed:
        values = disk.values;
        break;
    case OnDisk::State::cannotOpen:
        // What cannot be read is the user's data: never written over.
        values = values_;
        fromFile = false;
        unwritable = QStringLiteral("the file cannot be read (%1)").arg(disk.error);
        break;
    case OnDisk::State::unparseable:
        if (const auto failure = moveAside()) {
            values = values_;
            fromFile = false;
            unwritable = *failure;
        } else {
            log_.error(QStringLiteral("preferences: unreadable file moved to %1; the values in memory are kept")
                           .arg(movedAside_));
            oweAll();
            changesFile = true;
        }
        break;
    }
    QStringList givenWay;
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        Kept& kept = it.value();
        const QVariant now = values.value(it.key());
        std::optional<QVariant> result = kept.value;
        if (fromFile && kept.counting) {
            result = addedCount(now, kept.from.value_or(QVariant()), *kept.value);
            // Owed from here on: the same increase over what the file holds now.
            kept.from = now;
            kept.value = result;
        } else if (fromFile && kept.from && !sameStored(*kept.from, now)) {
            // Another process wrote the key after this change was made: its value is the newer.
            givenWay.append(it.key());
            it = unsaved_.erase(it);
            continue;
        }
        if (result) {
            changesFile = changesFile || !sameStored(now, *result);
            values.insert(it.key(), *result);
        } else {
            changesFile = values.remove(it.key()) > 0 || changesFile;
        }
        ++it;
    }
    if (!givenWay.isEmpty()) {
        std::sort(givenWay.begin(), givenWay.end());
        log_.log(QStringLiteral("preferences: changed by another process after a change here that was not written "
                                "yet, which gives way: %1")
                     .arg(givenWay.join(QStringLiteral(", "))));
    }
    if (unwritable)
        saved(false, *unwritable);
    else if (!changesFile)
        saved(true, {});
    else if (!mayWrite)
        saved(false, problem_);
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
    if (!failing)
        retry_.stop();
    else if (!retry_.isActive())
        retry_.start();
    if (failing)
        tell(why, QStringLiteral("preferences: cannot write %1: %2; changes are kept in memory and written when it "
                                 "can be")
                      .arg(path_, why));
    else if (ok)
        problem_.clear();
    if (failing == failing_)
        return;
    failing_ = failing;
    if (!failing)
        log_.log(QStringLiteral("preferences: written to %1 again").arg(path_));
    emit saveProblemChanged();
}

void JsonFilePreferenceStore::tell(const QString& problem, const QString& line)
{
    // Every retry would say the same.
    if (problem == problem_)
        return;
    problem_ = problem;
    log_.error(line);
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
    // The store's own writes, and the temporary file of one that failed, wake the watch as another's would.
    if (look(path_) == seen_) {
        watch();
        return;
    }
    QStringList changedKeys;
    {
        const FileLock lock(lockPath());
        const OnDisk disk = read();
        // Another process's values, with what this one could not write yet over them; a file spoilt meanwhile is
        // moved aside as at start, and what this process holds goes into a new one.
        if (disk.state != OnDisk::State::cannotOpen)
            changedKeys = save(disk, true);
        else
            tell(QStringLiteral("the file cannot be read (%1)").arg(disk.error),
                 QStringLiteral("preferences: %1 cannot be read (%2); the values in memory are kept")
                     .arg(path_, disk.error));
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
        changedKeys = save(read(), true);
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
    update(key, value, false);
}

void JsonFilePreferenceStore::storeCount(const QString& key, const QVariant& value)
{
    update(key, value, true);
}

bool JsonFilePreferenceStore::removeValue(const QString& key)
{
    return update(key, std::nullopt, false);
}

} // namespace mendra
