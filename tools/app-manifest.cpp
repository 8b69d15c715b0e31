// mendra-app-manifest APPDIR: writes APPDIR/Manifest.sha256, the SHA-256 of every file of the application
// directory, which tells a faithful copy of the program from a changed one. The build runs it after every build.
#include "install/AppManifest.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mendra-app-manifest APPDIR\n");
        return 2;
    }
    const auto written = mendra::AppManifest::write(QString::fromLocal8Bit(argv[1]));
    if (!written) {
        std::fprintf(stderr, "mendra-app-manifest: %s\n", qPrintable(written.error()));
        return 1;
    }
    return 0;
}
