/*
 * Builds application directories on disk for tests. Both builders write their files through
 * putFile() and finish with the manifest, which has to come last because it describes the files
 * already there. addThemeIcons() therefore writes the manifest again after adding to a directory.
 */
#include "support/AppDirectoryFixture.h"

#include "install/AppLayout.h"
#include "install/AppManifest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace mendra::testsupport {

bool putFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    // Empty `bytes` succeed too: write() returns 0, which equals the size.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool addThemeIcons(const QString& appDir)
{
    const QString source = QStringLiteral(MENDRA_SOURCE_DIR "/resources/Icons/hicolor");
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    // Stays false when the source folder is missing or holds no file, so that a wrong path is not
    // taken for success.
    bool any = false;
    while (it.hasNext()) {
        const QString file = it.next();
        any = true;
        // The cut leaves the path below `source` with its leading slash: <source>/a/b.png becomes
        // /a/b.png under the icons folder.
        if (!putFile(AppLayout::themeIconsIn(appDir) + file.mid(source.size()), readFile(file)))
            return false;
    }
    return any && AppManifest::write(appDir).ok();
}

bool makeAppDirectory(const QString& appDir, const QString& version, const QByteArray& program,
                      const QString& identifier)
{
    QByteArray plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                       "  <key>CFBundleName</key>\n  <string>Corvane</string>\n"
                       "  <key>CFBundleIdentifier</key>\n  <string>"
        + identifier.toUtf8() + "</string>\n";
    if (!version.isEmpty())
        plist += "  <key>CFBundleShortVersionString</key>\n  <string>" + version.toUtf8() + "</string>\n";
    plist += "</dict>\n</plist>\n";
    const QString programPath = AppLayout::programIn(appDir);
    // The chain stops at the first failure, and the program must exist before its permissions can
    // be widened.
    return putFile(AppLayout::infoPlistIn(appDir), plist) && putFile(programPath, program)
        && QFile::setPermissions(programPath, QFile::permissions(programPath) | QFileDevice::ExeOwner
                                                  | QFileDevice::ExeGroup | QFileDevice::ExeOther)
        && putFile(appDir + QStringLiteral("/Resources/Fonts/Geist-Regular.ttf"), QByteArray(4096, 'g'))
        && AppManifest::write(appDir).ok();
}

} // namespace mendra::testsupport
