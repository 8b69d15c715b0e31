#pragma once
#include "probe/ProbeReport.h"
#include "support/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace mendra {

// Why a report was not saved.
enum class ProbeFileError {
    folderNotCreated,   // the report folder or a folder above it could not be made
    folderUnreadable,   // the report folder's attributes could not be read
    invalidFileName,    // something other than a folder (a file, a symbolic link) has the folder's name
    folderNotPrivate,   // the folder could not be made private to the user
    unknown,            // the temporary file could not be made, written, synced or closed
    fileExists,         // a report of that name exists already
};

QString caseName(ProbeFileError error);

// Where probe reports go and how one is saved: whole under its final name or not at all, readable by the user
// alone, never over another report, and with no temporary file left behind.
namespace ProbeFile {

// Writes some of `size` bytes at `data` to `fd`; answers how many, 0 or less meaning failure.
using Writer = std::function<qint64(int fd, const char* data, qint64 size)>;

// The report folder: <XDG data folder>/mendra/probe; nothing when the system names no data folder. Makes nothing.
std::optional<QString> defaultDirectory();
// "probe-" + the UTC time as yyyyMMdd'T'HHmmss.SSS'Z' + ".json".
QString name(const QDateTime& date);
// Pretty-printed UTF-8 JSON with every object's members in key order.
QByteArray encode(const ProbeReport& report);

// One POSIX write, repeated while a signal interrupts it before it wrote anything.
qint64 writeUninterrupted(int fd, const char* data, qint64 size);
// The same over another raw write (which sets errno as write does).
Writer retryingInterrupted(Writer raw);

// Saves `report` in `folder` under name(date) and answers the file's path.
Result<QString, ProbeFileError> write(const ProbeReport& report, const QString& folder, const QDateTime& date,
                                      const Writer& writer = writeUninterrupted);

} // namespace ProbeFile
} // namespace mendra
