/*
 * Takes a blocking exclusive flock in the constructor and drops it in the destructor; a failure
 * leaves fd_ at -1 and the reason in error_.
 */
#include "support/FileLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace mendra {

FileLock::FileLock(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    // Without O_CLOEXEC a program started by exec would inherit the descriptor and could keep the
    // lock held after the destructor.
    do
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    int rc = -1;
    do
        rc = ::flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return;
    }
    fd_ = fd;
}

FileLock::~FileLock()
{
    // Closing the only descriptor of the open file lets go of the lock.
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace mendra
