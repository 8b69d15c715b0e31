#pragma once
#include <QString>

namespace mendra {

// An exclusive advisory lock (flock) on a lock file, held from construction until destruction. Every process
// that takes the same lock file waits for the others; the kernel lets go of it when a holder dies. Lock a file
// of its own, never a file that is replaced by rename: a lock belongs to an inode, not to a name.
class FileLock {
public:
    // Creates the lock file (mode 0600) when needed and waits for the lock.
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool isLocked() const { return fd_ >= 0; }
    // Why the lock could not be taken, when it was not.
    const QString& error() const { return error_; }

private:
    int fd_ = -1;
    QString error_;
};

} // namespace mendra
