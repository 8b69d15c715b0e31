/*
 * Picks the removable and read-only mounts out of the kernel's mount table. Each line is split at
 * single spaces, which works because the kernel writes a space inside a path as an octal escape;
 * escapes are undone only after the split. Lines without the expected fields are passed over.
 */
#include "install/DiskImages.h"

#include "install/InstallLocation.h"

namespace mendra::DiskImages {

QString unescapedMountField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = digits.size() == 3;
            for (char d : digits)
                ok = ok && d >= '0' && d <= '7';
            if (ok) {
                // Octal 040 is 32, a space. Bytes are gathered and decoded as UTF-8 at the end,
                // since one character may span several escapes.
                out.append(char(digits.toInt(nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return QString::fromUtf8(out);
}

namespace {

bool hasReadOnly(const QByteArray& options)
{
    for (const QByteArray& option : options.split(','))
        if (option == "ro")
            return true;
    return false;
}

} // namespace

std::optional<QStringList> mountPoints(const QByteArray& mountInfo)
{
    QStringList mounts;
    bool anyLine = false;
    for (const QByteArray& line : mountInfo.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        // id parent major:minor root mount-point options [optional fields...] - type source super-options
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        // Six fields (0 to 5) come before the optional ones, so the dash is at index 6 or later;
        // type and source must follow it.
        if (dash < 6 || dash + 2 >= fields.size())
            continue;
        // Set before the root is skipped, so a table with only the root gives an empty list and
        // not nothing.
        anyLine = true;
        const QString mountPoint = unescapedMountField(fields[4]);
        if (mountPoint == u'/')
            continue;
        // A mount can be read-only by its own options or by those of its file system.
        const bool readOnly =
            hasReadOnly(fields[5]) || (dash + 3 < fields.size() && hasReadOnly(fields[dash + 3]));
        const bool removable = InstallLocation::isBelow(mountPoint, QStringLiteral("/media"))
            || InstallLocation::isBelow(mountPoint, QStringLiteral("/run/media"));
        if ((removable || readOnly) && !mounts.contains(mountPoint))
            mounts.append(mountPoint);
    }
    if (!anyLine)
        return std::nullopt;
    return mounts;
}

} // namespace mendra::DiskImages
