/*
 * Does the file work of an install: copying a tree, stripping attributes, swapping folders,
 * deleting, and writing single files. File system errors come back as text, and an empty optional
 * means success. copyTree() recurses through copyInto(), which passes regular files to copyFile().
 * An install copies into a staging folder, clears the download origin there, calls putInPlace(),
 * and finally removes whatever that reports as replaced.
 */
#include "install/InstallFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace mendra::InstallFiles {

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

namespace {

// Closes a file descriptor when it goes.
struct Fd {
    // Negative means that open() failed and there is nothing to close.
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same descriptor twice.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString failed(const QString& what, const QString& path, int error)
{
    // The error number is passed in by the caller, since later calls may overwrite errno.
    return QStringLiteral("%1 %2: %3").arg(what, path, errorText(error));
}

// The user.* attributes of `from`, set on `to`. A file system without them has nothing to copy.
std::optional<QString> copyAttributes(int from, int to, const QString& path)
{
    // A null buffer of size 0 only asks how many bytes the names need.
    ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size < 0)
        return (errno == ENOTSUP || errno == ENODATA) ? std::nullopt
                                                      : std::optional(failed(QStringLiteral("cannot read the attributes of"), path, errno));
    // The extra byte matters for an empty list: a size of 0 would make the second call a mere size
    // query again.
    std::vector<char> names(size_t(size) + 1);
    size = ::flistxattr(from, names.data(), names.size());
    if (size < 0)
        return failed(QStringLiteral("cannot read the attributes of"), path, errno);
    // The names lie one after another, each ended by a zero byte. For user.a and user.bc the size
    // is 15, and i goes 0, 7, 15. It is advanced before the checks, so that continue moves to the
    // next name.
    for (ssize_t i = 0; i < size;) {
        const char* name = names.data() + i;
        i += ssize_t(std::strlen(name)) + 1;
        // Other namespaces, such as security, belong to the system and are not carried over.
        if (std::strncmp(name, "user.", 5) != 0)
            continue;
        const ssize_t length = ::fgetxattr(from, name, nullptr, 0);
        if (length < 0)
            continue; // removed meanwhile
        std::vector<char> value(size_t(length) + 1);
        const ssize_t got = ::fgetxattr(from, name, value.data(), value.size());
        if (got < 0)
            continue;
        // A destination that cannot hold attributes loses them without failing the copy.
        if (::fsetxattr(to, name, value.data(), size_t(got), 0) != 0 && errno != ENOTSUP)
            return failed(QStringLiteral("cannot copy the attributes of"), path, errno);
    }
    return std::nullopt;
}

// The file is created with mode 0600 and gets its final permissions once its contents are
// complete. The mask drops set-id bits and the owner keeps read and write: 04555 becomes 0555,
// then 0755. fchmod() is used because the mode given to open() is cut by the umask.
std::optional<QString> copyFile(const QString& source, const QString& destination, const QString& shown, mode_t mode)
{
    // The caller saw a regular file here; if a link has taken its place since, O_NOFOLLOW makes
    // the open fail instead of following it.
    const Fd in(::open(native(source).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (in.fd < 0)
        return failed(QStringLiteral("cannot read"), shown, errno);
    // O_EXCL refuses a file that already exists, so nothing is overwritten.
    const Fd out(::open(native(destination).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.fd < 0)
        return failed(QStringLiteral("cannot write"), shown, errno);
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(QStringLiteral("cannot read"), shown, errno);
        if (n == 0)
            break;
        // write() may take fewer bytes than offered, so the rest is sent again from where it
        // stopped.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.fd, buffer.data() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                return failed(QStringLiteral("cannot write"), shown, errno);
            done += w;
        }
    }
    // The installed copy stays the user's to replace, even when it came from a read-only medium.
    if (::fchmod(out.fd, (mode & 0777) | 0600) != 0)
        return failed(QStringLiteral("cannot set the permissions of"), shown, errno);
    return copyAttributes(in.fd, out.fd, shown);
}

// A folder of the copy in a message: its path in the application directory, or "the copy" for the top.
QString folderName(const QString& shown)
{
    return shown.isEmpty() ? QStringLiteral("the copy") : shown;
}

// Copies one entry of whatever kind and calls itself for a folder's contents. `shown` is the path
// relative to the top, empty for the top itself, and serves only for messages.
std::optional<QString> copyInto(const QString& source, const QString& destination, const QString& shown)
{
    struct stat st {};
    // lstat() describes a link itself, where stat() would describe its target and links would be
    // copied as files.
    if (::lstat(native(source).constData(), &st) != 0)
        return failed(QStringLiteral("cannot read"), shown, errno);
    if (S_ISREG(st.st_mode))
        return copyFile(source, destination, shown, st.st_mode);
    if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        // The link's text is copied as it stands, so a relative link points within the copy and a
        // dangling one is copied too.
        const auto target = std::filesystem::read_symlink(native(source).toStdString(), ec);
        if (!ec)
            std::filesystem::create_symlink(target, native(destination).toStdString(), ec);
        if (ec)
            return QStringLiteral("cannot copy the link %1: %2").arg(shown, QString::fromStdString(ec.message()));
        return std::nullopt;
    }
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("cannot copy %1: not a folder or a regular file").arg(shown);

    // Fails when the destination exists, which enforces the rule of copyTree(). The folder is
    // private to the user while it is being filled.
    if (::mkdir(native(destination).constData(), 0700) != 0)
        return failed(QStringLiteral("cannot create"), folderName(shown), errno);
    // Hidden brings in dot files. System brings in dangling links, and also sockets and devices,
    // which then stop the copy instead of being silently left out.
    const QStringList names = QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                     | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        const QString inner = shown.isEmpty() ? name : shown + u'/' + name;
        if (auto error = copyInto(source + u'/' + name, destination + u'/' + name, inner))
            return error;
    }
    // The folder's own attributes and permissions follow after its contents.
    const Fd from(::open(native(source).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const Fd to(::open(native(destination).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (from.fd < 0 || to.fd < 0)
        return failed(QStringLiteral("cannot open"), folderName(shown), errno);
    if (auto error = copyAttributes(from.fd, to.fd, folderName(shown)))
        return error;
    // The owner keeps full access, so a folder that was 0555 becomes 0755 and can later be
    // replaced or removed.
    if (::fchmod(to.fd, (st.st_mode & 0777) | 0700) != 0)
        return failed(QStringLiteral("cannot set the permissions of"), folderName(shown), errno);
    return std::nullopt;
}

} // namespace

std::optional<QString> copyTree(const QString& source, const QString& destination)
{
    return copyInto(source, destination, QString());
}

std::optional<QString> clearDownloadOrigin(const QString& root)
{
    std::error_code ec;
    const std::filesystem::path top(native(root).toStdString());
    // The top is listed first because the iterator gives only what lies below it.
    std::vector<std::filesystem::path> paths{top};
    // symlink_status() does not follow a link, so a link given as the top is not walked into.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(top, ec)))
        for (auto it = std::filesystem::recursive_directory_iterator(top, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (!it->is_symlink(ec)) // links carry no user attributes
                paths.push_back(it->path());
    if (ec)
        return QStringLiteral("cannot list %1: %2").arg(root, QString::fromStdString(ec.message()));
    // An attribute that is not there, or not supported, is already in the wanted state.
    for (const auto& path : paths)
        for (const QString& attribute : downloadOriginAttributes)
            if (::lremovexattr(path.c_str(), attribute.toLatin1().constData()) != 0 && errno != ENODATA
                && errno != ENOTSUP)
                return errorText(errno);
    return std::nullopt;
}

std::optional<QString> removeTree(const QString& path)
{
    std::error_code ec;
    // A missing path is no error here, and links are removed without touching their targets.
    std::filesystem::remove_all(native(path).toStdString(), ec);
    if (ec)
        return QStringLiteral("cannot remove %1: %2").arg(path, QString::fromStdString(ec.message()));
    return std::nullopt;
}

std::optional<QString> makeFolder(const QString& folder)
{
    std::error_code ec;
    // Folders that already exist are no error.
    std::filesystem::create_directories(native(folder).toStdString(), ec);
    if (ec)
        return QString::fromStdString(ec.message());
    return std::nullopt;
}

std::optional<QString> writeShared(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).path();
    if (const auto error = makeFolder(folder))
        return QStringLiteral("could not create %1: %2").arg(folder, *error);
    // QSaveFile writes to a temporary file and renames it over the path in commit(). If an earlier
    // step fails, commit() is not reached and the existing file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                | QFileDevice::ReadOther)
        || !file.commit())
        return QStringLiteral("could not write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

Placement putInPlace(const QString& staging, const QString& destination)
{
    const QByteArray from = native(staging);
    const QByteArray to = native(destination);
    const auto failed = [](int error) { return Placement{errorText(error), {}}; };
    // A plain rename would silently replace an empty folder; with this flag an existing
    // destination is reported instead.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno == EINVAL) {
        // A file system without these flags.
        struct stat st {};
        // Only ENOENT proves that the place is free, and then a plain rename will do. Otherwise
        // the exchange below is tried.
        if (::lstat(to.constData(), &st) != 0 && errno == ENOENT)
            return ::rename(from.constData(), to.constData()) == 0 ? Placement{} : failed(errno);
    } else if (errno != EEXIST && errno != ENOTEMPTY) {
        return failed(errno);
    }
    // Something is there: swap it with the staging copy in one step.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0)
        return {std::nullopt, staging};
    // After a successful exchange the old copy lies under the staging name; EINVAL alone leads on
    // to the two-step way.
    if (errno != EINVAL)
        return failed(errno);
    // A file system without the exchange: the old copy goes aside first and comes back when the new one fails.
    const QString aside = destination + QStringLiteral(".old-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (::rename(to.constData(), native(aside).constData()) != 0)
        return failed(errno);
    if (::rename(from.constData(), to.constData()) != 0) {
        // Kept now, because the rename back may change errno.
        const int error = errno;
        ::rename(native(aside).constData(), to.constData());
        return failed(error);
    }
    return {std::nullopt, aside};
}

} // namespace mendra::InstallFiles
