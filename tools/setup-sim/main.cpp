// mendra-setup-sim: replays a script of setup facts and events through the real setup flow against a preference
// file, and prints each step and effect.
//   mendra-setup-sim [--file PATH] [--app PATH] [--build ID] SCRIPT
// The file is $XDG_CONFIG_HOME/mendra/preferences.json unless --file names another; the script's commands are
// listed in SetupSim.h. Exit status: 0 when the script ran to its end, 1 on a line it cannot read, 2 on a usage or
// file error.
#include "SetupSim.h"

#include "support/JsonFilePreferenceStore.h"
#include "support/Logger.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace mendra;

namespace {

int usage()
{
    std::fputs("usage: mendra-setup-sim [--file PATH] [--app PATH] [--build ID] SCRIPT\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString path = JsonFilePreferenceStore::defaultPath();
    sim::SetupSim::Options options;
    while (args.size() >= 2 && args[0].startsWith(QLatin1String("--"))) {
        if (args[0] == QLatin1String("--file"))
            path = args[1];
        else if (args[0] == QLatin1String("--app"))
            options.appPath = args[1];
        else if (args[0] == QLatin1String("--build"))
            options.build = args[1];
        else
            return usage();
        args = args.mid(2);
    }
    if (args.size() != 1)
        return usage();
    QFile script(args[0]);
    if (!script.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "mendra-setup-sim: %s\n", qPrintable(script.errorString()));
        return 2;
    }
    StderrLogSink sink;
    JsonFilePreferenceStore store(path, Logger(sink, LogCategory::app));
    QTextStream out(stdout);
    sim::SetupSim sim(store, options, out);
    const bool ran = sim.run(QString::fromUtf8(script.readAll()));
    out.flush();
    if (!store.lastSaveSucceeded()) {
        std::fputs("mendra-setup-sim: the preference file could not be written\n", stderr);
        return 2;
    }
    return ran ? 0 : 1;
}
