/*
 * Finds the resource folder, loads the fonts below it into Qt and keeps the names and problems for
 * later queries. The set of loaded paths is shared by the whole process, while the two result
 * lists belong to one registry. A font that fails is noted and skipped, so the rest still load.
 */
#include "drawing/FontRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QSet>

namespace mendra {

namespace {

// Fonts are registered for the whole process; a file added once must not be added again (Qt would keep a
// second copy), yet counts as registered.
QSet<QString>& processFonts()
{
    static QSet<QString> files;
    return files;
}

} // namespace

std::optional<QString> FontRegistry::resourceBundle()
{
    // Needs a live QCoreApplication; without one the path is empty and no folder is looked for.
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (exeDir.isEmpty())
        return std::nullopt;
    // The order decides when both exist: for /opt/app/bin, /opt/app/Resources wins over
    // /opt/app/bin/Resources.
    for (const QString& candidate : {exeDir + QStringLiteral("/../Resources"), exeDir + QStringLiteral("/Resources")}) {
        const QFileInfo info(candidate);
        if (info.isDir())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return std::nullopt;
}

void FontRegistry::registerBundled(const std::optional<QString>& bundle)
{
    // Tests for registered names, not for an earlier call, so a pass that found nothing can be
    // repeated.
    if (!registered_.isEmpty())
        return;
    if (!bundle) {
        problems_ = {QStringLiteral("no Mendra_Mendra.bundle")};
        logger_.error(QStringLiteral("fonts: no resource bundle, using system fonts"));
        return;
    }

    const QDir fonts(*bundle + QStringLiteral("/Fonts"));
    const QFileInfoList files = fonts.exists() ? fonts.entryInfoList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)
                                               : QFileInfoList{};
    if (files.isEmpty())
        problems_.append(QStringLiteral("no .ttf in ") + *bundle + QStringLiteral("/Fonts"));

    for (const QFileInfo& file : files) {
        // The canonical path resolves symbolic links, so one file reached by two routes has a
        // single key in the set.
        const QString path = file.canonicalFilePath();
        if (processFonts().contains(path)) {
            registered_.append(file.fileName());
            continue;
        }
        if (QFontDatabase::addApplicationFont(path) < 0) {
            problems_.append(file.fileName() + QStringLiteral(": not a font Qt can load"));
            continue;
        }
        processFonts().insert(path);
        registered_.append(file.fileName());
    }
    registered_.sort();
    logger_.log(QStringLiteral("fonts registered %1, problems %2").arg(registered_.size()).arg(problems_.size()));
}

} // namespace mendra
