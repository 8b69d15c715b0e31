#pragma once
#include "support/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace mendra {

// A series of PNG images saved into a fresh time-stamped folder, never over an existing file, with a manifest of
// what was written and what failed, and an exit status for the run that made them.
class SnapshotOutput {
public:
    // Makes `parent` (with the folders above it) and a new "shots-yyyyMMdd-HHmmss-SSS" folder (UTC) in it; fails
    // with the system's description when that folder exists or cannot be made.
    static Result<std::shared_ptr<SnapshotOutput>, QString> create(const QString& parent, const QDateTime& now);

    // Writes "<name>.png"; records a failure with `missing` when there is no data, or with the system's
    // description when the file exists or cannot be written.
    void write(const std::optional<QByteArray>& data, const QString& name, const QString& missing);
    void fail(const QString& name, const QString& reason);

    // "written N" and "failed M: a; b", each line ending with LF.
    QString manifest() const;
    // Writes the manifest, with `extra` as one more line when it is not empty, to MANIFEST.txt; 1 when that
    // write or any image failed, else 0.
    int finish(const QString& extra);

    const QString& dir() const { return dir_; }
    const QStringList& written() const { return written_; }
    const QStringList& failed() const { return failed_; }

private:
    explicit SnapshotOutput(QString dir) : dir_(std::move(dir)) {}

    QString dir_;
    QStringList written_;
    QStringList failed_;
};

} // namespace mendra
