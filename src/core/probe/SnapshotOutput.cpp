#include "probe/SnapshotOutput.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>

namespace mendra {

Result<std::shared_ptr<SnapshotOutput>, QString> SnapshotOutput::create(const QString& parent, const QDateTime& now)
{
    using Created = Result<std::shared_ptr<SnapshotOutput>, QString>;
    if (!QDir().mkpath(parent))
        return Created::failure(QStringLiteral("cannot create %1").arg(parent));
    const QString dir = QDir(parent).filePath(QStringLiteral("shots-")
                                              + now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
    // Without intermediate folders, and failing when the folder exists: a series never mixes with another.
    if (::mkdir(QFile::encodeName(dir).constData(), 0777) != 0)
        return Created::failure(qt_error_string(errno));
    return std::shared_ptr<SnapshotOutput>(new SnapshotOutput(dir));
}

void SnapshotOutput::write(const std::optional<QByteArray>& data, const QString& name, const QString& missing)
{
    if (!data) {
        fail(name, missing);
        return;
    }
    QFile file(QDir(dir_).filePath(name + QStringLiteral(".png")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        fail(name, file.errorString());
        return;
    }
    if (file.write(*data) != data->size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        file.remove();
        fail(name, reason);
        return;
    }
    file.close();
    written_.append(name);
}

void SnapshotOutput::fail(const QString& name, const QString& reason)
{
    failed_.append(name + QStringLiteral(": ") + reason);
}

QString SnapshotOutput::manifest() const
{
    return QStringLiteral("written %1\nfailed %2: %3\n")
        .arg(QString::number(written_.size()), QString::number(failed_.size()), failed_.join(QStringLiteral("; ")));
}

int SnapshotOutput::finish(const QString& extra)
{
    QString text = manifest();
    if (!extra.isEmpty())
        text += extra + QLatin1Char('\n');
    QSaveFile file(QDir(dir_).filePath(QStringLiteral("MANIFEST.txt")));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return 1;
    return failed_.isEmpty() ? 0 : 1;
}

} // namespace mendra
