/*
 * Names a build by the digest of its program file, taken from the manifest where possible. read()
 * tries recorded(), which compares two file times and parses the manifest, and hashes the whole
 * program only when that gives nothing. Both ways yield lower-case hexadecimal, so their results
 * can be compared as text.
 */
#include "install/BuildIdentity.h"

#include "install/AppLayout.h"
#include "install/AppManifest.h"

#include <QFile>
#include <QFileInfo>

namespace mendra::BuildIdentity {

QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

std::optional<QString> of(const QString& appDir)
{
    if (const auto digest = AppManifest::fileDigest(AppLayout::programIn(appDir)))
        return hex(*digest);
    return std::nullopt;
}

std::optional<QString> recorded(const QString& appDir)
{
    const QFileInfo manifest(AppLayout::manifestIn(appDir));
    const QFileInfo program(AppLayout::programIn(appDir));
    // A program built again after the manifest was written is not the one it lists.
    if (!manifest.isFile() || !program.isFile() || manifest.lastModified() < program.lastModified())
        return std::nullopt;
    QFile file(manifest.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto listed = AppManifest::parse(file.readAll());
    if (!listed)
        return std::nullopt;
    const auto digest = listed->constFind(AppLayout::program);
    // A well-formed manifest that does not list the program gives nothing, and read() then hashes
    // the program.
    if (digest == listed->cend())
        return std::nullopt;
    return *digest;
}

std::optional<QString> read(const QString& appDir)
{
    if (auto known = recorded(appDir))
        return known;
    return of(appDir);
}

} // namespace mendra::BuildIdentity
