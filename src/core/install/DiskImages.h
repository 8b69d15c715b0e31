#pragma once
#include <QByteArray>
#include <QStringList>

#include <optional>

namespace mendra::DiskImages {

// The mount points of removable and read-only media, in the order of `mountInfo` (the text of
// /proc/self/mountinfo): every mount below /media or /run/media, and every other mount that is read-only, but
// never the root file system. Nothing when the text cannot be read as a mount table (no line holds the fields
// of one).
std::optional<QStringList> mountPoints(const QByteArray& mountInfo);

// A mount point as the kernel writes it, with its octal escapes (\040 for a space) undone.
QString unescapedMountField(const QByteArray& field);

} // namespace mendra::DiskImages
