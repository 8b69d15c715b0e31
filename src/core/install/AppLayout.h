#pragma once
#include <QString>

namespace mendra::AppLayout {

// The application directory the build lays out (Corvane/): the program, its property list, its resources, and
// the manifest of every file's SHA-256 that tells a faithful copy from a changed one.
inline const QString program = QStringLiteral("bin/mendra");
inline const QString infoPlist = QStringLiteral("Info.plist");
inline const QString manifest = QStringLiteral("Manifest.sha256");
// The program's icon as the desktop's icon themes lay it out: <size>x<size>/apps/<name>.png.
inline const QString themeIcons = QStringLiteral("Resources/Icons/hicolor");

inline QString programIn(const QString& appDir) { return appDir + u'/' + program; }
inline QString infoPlistIn(const QString& appDir) { return appDir + u'/' + infoPlist; }
inline QString manifestIn(const QString& appDir) { return appDir + u'/' + manifest; }
inline QString themeIconsIn(const QString& appDir) { return appDir + u'/' + themeIcons; }

} // namespace mendra::AppLayout
