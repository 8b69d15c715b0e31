#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace mendra::InstallFiles {

// The file work of an install, by system calls. Each gives the description of what went wrong; nothing when it
// worked.

// The extended attributes a browser sets on what it downloads; they stand for the download quarantine.
inline const QStringList downloadOriginAttributes{QStringLiteral("user.xdg.origin.url"),
                                                  QStringLiteral("user.xdg.referrer.url")};

// Copies the folder `source` to `destination`, which must not exist yet: folders, regular files with their
// permission bits (no set-id bits) and their user.* extended attributes, symbolic links as links. Anything
// else stops the copy. What was copied before a failure stays: the caller removes it.
std::optional<QString> copyTree(const QString& source, const QString& destination);

// Removes the download-origin attributes from `root` and everything below it. A file system without extended
// attributes has none to remove.
std::optional<QString> clearDownloadOrigin(const QString& root);

// Where putInPlace() left things: a failure (nothing changed), or the copy in place and, when something was
// there before, where that now lies for the caller to remove.
struct Placement {
    std::optional<QString> failure;
    QString replaced; // empty when nothing was there
};

// Puts the folder `staging` in place of `destination`: moved there when nothing is there, else exchanged with
// what is there in one step (what was there is then at `staging`; on a file system without the exchange, it is
// moved aside beside the destination first, and back when the new copy cannot take its place).
Placement putInPlace(const QString& staging, const QString& destination);

// Removes `path` with everything below it; nothing to do when it does not exist.
std::optional<QString> removeTree(const QString& path);

// Creates `folder` and its missing parents.
std::optional<QString> makeFolder(const QString& folder);

// Writes `bytes` to the file `path` in one step (readable by all, writable by the user), creating its folder.
std::optional<QString> writeShared(const QString& path, const QByteArray& bytes);

// The text of errno `error`.
QString errorText(int error);

} // namespace mendra::InstallFiles
