// mendra-desktop-entry PROGRAM: writes the user's desktop entry ($XDG_DATA_HOME/applications/mendra.desktop) that
// opens mendra:// URLs with PROGRAM, and installs the icon of PROGRAM's application directory in the user's icon
// theme, as the installer does after a move. Used by scripts/desktop-entry.
#include "install/DesktopEntryFile.h"
#include "install/DesktopIcon.h"

#include "install/DesktopEntry.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mendra-desktop-entry PROGRAM\n");
        return 2;
    }
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString entry = mendra::DesktopEntryFile::applicationsFolder() + QStringLiteral("/mendra.desktop");
    if (const auto error = mendra::DesktopEntryFile::write(entry, mendra::DesktopEntry::handlerEntry(program))) {
        std::fprintf(stderr, "mendra-desktop-entry: %s\n", qPrintable(*error));
        return 1;
    }
    // PROGRAM is <application directory>/bin/mendra.
    const QString appDir = QFileInfo(program).dir().absoluteFilePath(QStringLiteral(".."));
    if (const auto error = mendra::DesktopIcon::install(QDir::cleanPath(appDir))) {
        std::fprintf(stderr, "mendra-desktop-entry: %s\n", qPrintable(*error));
        return 1;
    }
    return 0;
}
