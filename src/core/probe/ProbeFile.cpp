/*
 * Saves a probe report as a JSON file in a folder private to the user, without replacing an
 * existing file. write prepares the folder, opens it, and then works relative to that descriptor:
 * it fills a temporary file, syncs and closes it, and only then gives it the final name. A failure
 * after the temporary file is created goes through dropTemp, which removes it. The writer is
 * passed in, and writeUninterrupted is the plain one, which repeats calls that a signal
 * interrupted.
 */
#include "probe/ProbeFile.h"

#include <QDir>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mendra {

QString caseName(ProbeFileError error)
{
    switch (error) {
    case ProbeFileError::folderNotCreated: return QStringLiteral("folderNotCreated");
    case ProbeFileError::folderUnreadable: return QStringLiteral("folderUnreadable");
    case ProbeFileError::invalidFileName: return QStringLiteral("invalidFileName");
    case ProbeFileError::folderNotPrivate: return QStringLiteral("folderNotPrivate");
    case ProbeFileError::unknown: return QStringLiteral("unknown");
    case ProbeFileError::fileExists: return QStringLiteral("fileExists");
    }
    return {};
}

namespace ProbeFile {
namespace {

constexpr mode_t folderMode = 0700;
constexpr mode_t fileMode = 0600;

// Makes `path` and every missing folder above it, each private to the user whatever the file-creation mask.
bool makeFolders(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    const QStringList parts = clean.split(QLatin1Char('/'));
    QString prefix;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // "/a/b" splits into "", "a" and "b", so the prefixes are "", "/a" and "/a/b".
        prefix += (i == 0 ? QString() : QStringLiteral("/")) + parts[i];
        if (prefix.isEmpty())
            continue; // the root of an absolute path
        const QByteArray local = QFile::encodeName(prefix);
        // mkdir's mode is narrowed by the file-creation mask, so chmod sets it exactly. Only
        // folders created here are touched; existing ones keep their mode.
        if (::mkdir(local.constData(), folderMode) == 0) {
            if (::chmod(local.constData(), folderMode) != 0)
                return false;
            continue;
        }
        struct stat st {};
        // errno has to be tested before stat runs, since stat may overwrite it. stat follows
        // links, so a link to a folder is accepted along the path.
        if (errno != EEXIST || ::stat(local.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
    }
    return true;
}

// Renames without ever replacing `to`: renameat2's no-replace flag, or where the file system lacks it, a hard
// link (which fails on an existing name) and the removal of the old name.
bool renameExclusive(int dirfd, const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(dirfd, from.constData(), dirfd, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only errors that can mean the flag is unsupported lead to the link. Others, such as an
    // existing target, are final.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    if (::linkat(dirfd, from.constData(), dirfd, to.constData(), 0) != 0)
        return false;
    ::unlinkat(dirfd, from.constData(), 0);
    // The removal is not checked, as the file already has its final name by now. If it fails, a
    // second name for the same file stays behind.
    return true;
}

// Closes a descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // True when the descriptor was open and closed cleanly.
    bool close()
    {
        if (fd_ < 0)
            return false;
        const int result = ::close(fd_);
        // Cleared even when close fails, so the destructor does not close the number again after
        // it may have been given to another file.
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

} // namespace

std::optional<QString> defaultDirectory()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return std::nullopt;
    return data + QStringLiteral("/mendra/probe");
}

// Converting to UTC keeps names in time order whatever the local zone. Two reports from the same
// millisecond get the same name, and the later one fails in write with fileExists.
QString name(const QDateTime& date)
{
    return QStringLiteral("probe-") + date.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss.zzz'Z'"))
        + QStringLiteral(".json");
}

QByteArray encode(const ProbeReport& report)
{
    return QJsonDocument(toJson(report)).toJson(QJsonDocument::Indented);
}

// raw must report failure as a negative result with errno set. Only EINTR is retried, with the
// same arguments; a short count goes back to the caller, and the loop in write deals with it.
Writer retryingInterrupted(Writer raw)
{
    return [raw = std::move(raw)](int fd, const char* data, qint64 size) {
        for (;;) {
            const qint64 written = raw(fd, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            return written;
        }
    };
}

qint64 writeUninterrupted(int fd, const char* data, qint64 size)
{
    static const Writer writer =
        retryingInterrupted([](int f, const char* d, qint64 s) { return qint64(::write(f, d, size_t(s))); });
    return writer(fd, data, size);
}

Result<QString, ProbeFileError> write(const ProbeReport& report, const QString& folder, const QDateTime& date,
                                      const Writer& writer)
{
    using Saved = Result<QString, ProbeFileError>;
    if (!makeFolders(folder))
        return Saved::failure(ProbeFileError::folderNotCreated);
    const QByteArray folderPath = QFile::encodeName(folder);
    struct stat st {};
    // lstat does not follow a link in the last part of the path, so a folder that is itself a
    // link, which makeFolders accepts, is refused below.
    if (::lstat(folderPath.constData(), &st) != 0)
        return Saved::failure(ProbeFileError::folderUnreadable);
    if (!S_ISDIR(st.st_mode))
        return Saved::failure(ProbeFileError::invalidFileName);
    // Everything below goes through this descriptor, so a folder swapped for a link meanwhile is never used.
    Descriptor dir(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir.valid())
        return Saved::failure(ProbeFileError::invalidFileName);
    // makeFolders leaves an existing folder's mode alone, so privacy is enforced here, on the
    // opened folder itself.
    if (::fchmod(dir.get(), folderMode) != 0)
        return Saved::failure(ProbeFileError::folderNotPrivate);

    const QByteArray bytes = encode(report);
    const QString fileName = name(date);
    const QByteArray finalName = QFile::encodeName(fileName);
    // The temporary file lies in the same folder, so the rename stays within one file system. The
    // UUID keeps writers of the same final name apart.
    const QByteArray tempName = QFile::encodeName(QLatin1Char('.') + fileName + QLatin1Char('.')
                                                  + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                                                  + QStringLiteral(".tmp"));

    Descriptor file(::openat(dir.get(), tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             fileMode));
    if (!file.valid())
        return Saved::failure(ProbeFileError::unknown); // whatever is at that name is not ours to remove
    // Usable only once the temporary file is ours. Closing twice does no harm, as Descriptor
    // forgets the number after the first time.
    const auto dropTemp = [&](ProbeFileError error) {
        file.close();
        ::unlinkat(dir.get(), tempName.constData(), 0);
        return Saved::failure(error);
    };
    if (::fchmod(file.get(), fileMode) != 0)
        return dropTemp(ProbeFileError::unknown);
    // A writer may take less than it was offered: of 1000 bytes it takes 600, and the next call
    // offers 400 from offset 600. Zero counts as failure, since the loop would otherwise not
    // advance.
    for (qint64 offset = 0; offset < bytes.size();) {
        const qint64 written = writer(file.get(), bytes.constData() + offset, bytes.size() - offset);
        if (written <= 0)
            return dropTemp(ProbeFileError::unknown);
        offset += written;
    }
    // Synced before the rename, so the final name does not appear for contents that have yet to
    // reach the disk. close comes first in the test below so that it runs even when the sync
    // failed, and its own error counts too.
    const bool synced = ::fsync(file.get()) == 0;
    if (!file.close() || !synced)
        return dropTemp(ProbeFileError::unknown);
    if (!renameExclusive(dir.get(), tempName, finalName))
        return dropTemp(ProbeFileError::fileExists);
    ::fsync(dir.get()); // the new name on disk too; the report is saved either way
    return folder + QLatin1Char('/') + fileName;
}

} // namespace ProbeFile
} // namespace mendra
