#pragma once
#include <QByteArray>
#include <QString>

namespace mendra::testsupport {

// Writes `bytes` to `path`, creating its folder; false when it cannot.
bool putFile(const QString& path, const QByteArray& bytes);
// The bytes of the file at `path`; empty when it cannot be read.
QByteArray readFile(const QString& path);

// Lays out an application directory at `appDir` as the build does: Info.plist naming `identifier` and
// `version` (no version key when `version` is empty), bin/mendra holding `program` (executable), a resource
// file, and the manifest of them all. False when something cannot be written.
bool makeAppDirectory(const QString& appDir, const QString& version, const QByteArray& program = "#!/bin/sh\n",
                      const QString& identifier = QStringLiteral("app.mendra.mac"));

// Adds the program's icons of the source tree (Resources/Icons/hicolor, as the build copies them) to the
// application directory at `appDir` and writes its manifest again. False when there are none or something
// cannot be written.
bool addThemeIcons(const QString& appDir);

} // namespace mendra::testsupport
