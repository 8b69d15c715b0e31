/*
 * Records the SHA-256 of each regular file below a directory and later compares the directory with
 * that record. build() and check() share one directory walk and one digest function, so both agree
 * on what counts as a file. write() stores what build() returns; check() reads it back through
 * parse(), compares the identifier, then ticks off files until the first mismatch. Paths are
 * relative to the directory, so a copy can be checked wherever it lies.
 */
#include "install/AppManifest.h"

#include "install/AppLayout.h"
#include "support/BundleInfo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace mendra::AppManifest {

QString Check::reason() const
{
    switch (kind) {
    case verifies:
        break;
    case unreadable:
        return QStringLiteral("could not read the code signature");
    case differs:
        return QStringLiteral("the copy's signature does not verify (%1)").arg(detail);
    }
    return {};
}

std::optional<QByteArray> fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result();
}

namespace {

bool isHexDigest(const QByteArray& text)
{
    if (text.size() != 64)
        return false;
    // Upper-case digits are refused: check() compares this text as it stands with toHex(), which
    // writes lower case.
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// A line break would split the entry and sha256sum escapes such names, so build() refuses to list
// them and parse() to accept them.
bool writable(const QString& relative)
{
    return !relative.contains(u'\n') && !relative.contains(u'\r') && !relative.contains(u'\\');
}

struct Entry {
    QString relative;
    enum { folder, file, otherKind } kind;
};

// Every entry below `dir` (hidden ones too, links not followed), the manifest left out.
QList<Entry> entries(const QString& dir)
{
    QList<Entry> found;
    const QDir root(dir);
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = root.relativeFilePath(path);
        // Only the manifest at the top is left out, as it cannot hold its own digest; a file of
        // that name in a subfolder is listed like any other.
        if (relative == AppLayout::manifest)
            continue;
        // Links are sorted out first because isDir() and isFile() follow them and would report the
        // target's kind.
        if (info.isSymLink())
            found.append({relative, Entry::otherKind});
        else if (info.isDir())
            found.append({relative, Entry::folder});
        else if (info.isFile())
            found.append({relative, Entry::file});
        else
            found.append({relative, Entry::otherKind});
    }
    return found;
}

} // namespace

// Empty lines are skipped, so empty text gives an empty map and not a failure.
std::optional<QMap<QString, QString>> parse(const QByteArray& text)
{
    QMap<QString, QString> digests;
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        const QByteArray hex = line.left(64);
        // 67 is the shortest line: 64 digits, two spaces and a path of at least one byte.
        if (line.size() < 67 || !isHexDigest(hex) || line.mid(64, 2) != "  ")
            return std::nullopt;
        const QString relative = QString::fromUtf8(line.mid(66));
        if (!writable(relative) || relative.isEmpty() || digests.contains(relative))
            return std::nullopt;
        digests.insert(relative, QString::fromLatin1(hex));
    }
    return digests;
}

Result<QByteArray, QString> build(const QString& appDir)
{
    using R = Result<QByteArray, QString>;
    if (!QFileInfo(appDir).isDir())
        return R::failure(QStringLiteral("%1 is not a folder").arg(appDir));
    // The map orders the lines by path, so the text does not depend on the order in which the
    // directory walk finds the files.
    QMap<QString, QByteArray> lines;
    for (const Entry& entry : entries(appDir)) {
        if (entry.kind == Entry::folder)
            continue;
        if (entry.kind == Entry::otherKind)
            return R::failure(QStringLiteral("%1 is neither a folder nor a regular file").arg(entry.relative));
        if (!writable(entry.relative))
            return R::failure(QStringLiteral("the name %1 cannot be listed").arg(entry.relative));
        const auto digest = fileDigest(appDir + u'/' + entry.relative);
        if (!digest)
            return R::failure(QStringLiteral("%1 cannot be read").arg(entry.relative));
        lines.insert(entry.relative, digest->toHex() + "  " + entry.relative.toUtf8() + '\n');
    }
    QByteArray text;
    for (const QByteArray& line : std::as_const(lines))
        text += line;
    return text;
}

// True means written, false that the manifest already held this text; both are successes.
Result<bool, QString> write(const QString& appDir)
{
    using R = Result<bool, QString>;
    const auto text = build(appDir);
    if (!text)
        return R::failure(text.error());
    const QString path = AppLayout::manifestIn(appDir);
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == text.value())
        return false; // unchanged: the file keeps its time
    // QSaveFile writes to a temporary file and replaces the manifest at commit(), so a failed
    // write leaves the old one in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.value()) != text.value().size() || !file.commit())
        return R::failure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

Check check(const QString& appDir, const QString& identifier)
{
    QFile file(AppLayout::manifestIn(appDir));
    if (!file.open(QIODevice::ReadOnly))
        return {Check::unreadable, {}};
    const auto listed = parse(file.readAll());
    const auto info = BundleInfo::read(AppLayout::infoPlistIn(appDir));
    if (!listed || !info)
        return {Check::unreadable, {}};
    const QVariant named = info->value(QStringLiteral("CFBundleIdentifier"));
    if (named.typeId() != QMetaType::QString || named.toString() != identifier)
        return {Check::differs, QStringLiteral("identifier %1").arg(named.toString())};

    // Each file found is taken out of this map, so what remains after the walk was listed but not
    // found.
    QMap<QString, QString> unseen = *listed;
    for (const Entry& entry : entries(appDir)) {
        if (entry.kind == Entry::folder)
            continue;
        if (entry.kind == Entry::otherKind)
            return {Check::differs, QStringLiteral("%1 is not a regular file").arg(entry.relative)};
        const auto expected = unseen.take(entry.relative);
        // take() gives an empty string for an unknown path; a listed digest is never empty, as
        // parse() demands 64 digits.
        if (expected.isEmpty())
            return {Check::differs, QStringLiteral("%1 is not listed").arg(entry.relative)};
        const auto digest = fileDigest(appDir + u'/' + entry.relative);
        if (!digest)
            return {Check::unreadable, {}};
        if (QString::fromLatin1(digest->toHex()) != expected)
            return {Check::differs, QStringLiteral("%1 changed").arg(entry.relative)};
    }
    if (!unseen.isEmpty())
        return {Check::differs, QStringLiteral("%1 is missing").arg(unseen.firstKey())};
    return {};
}

} // namespace mendra::AppManifest
