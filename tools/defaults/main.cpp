// mendra-defaults: reads and writes one preference of the program's preference file, for scripts.
//   mendra-defaults read KEY
//   mendra-defaults write KEY TEXT            (a string)
//   mendra-defaults write KEY --bool true|false
//   mendra-defaults write KEY --int N
//   mendra-defaults delete KEY
// The file is $XDG_CONFIG_HOME/mendra/preferences.json, or the one given with --file. It may be written while the
// program runs: the write takes the file's lock and changes only KEY, and the running program takes it in.
#include "support/JsonFilePreferenceStore.h"
#include "support/Logger.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QStringList>

#include <cstdio>

using namespace mendra;

namespace {

int usage()
{
    std::fputs("usage: mendra-defaults [--file PATH] read KEY | write KEY (TEXT | --bool true|false | --int N) | "
               "delete KEY\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString path = JsonFilePreferenceStore::defaultPath();
    if (args.size() >= 2 && args[0] == QLatin1String("--file")) {
        path = args[1];
        args = args.mid(2);
    }
    if (args.size() < 2)
        return usage();
    StderrLogSink sink;
    JsonFilePreferenceStore store(path, Logger(sink, LogCategory::app));
    const QString verb = args[0];
    const QString key = args[1];
    if (verb == QLatin1String("read") && args.size() == 2) {
        const QVariant value = store.object(key);
        if (!value.isValid())
            return 1;
        std::printf("%s\n", qPrintable(QJsonDocument::fromVariant(QVariantList{value}).toJson(QJsonDocument::Compact)));
        return 0;
    }
    if (verb == QLatin1String("delete") && args.size() == 2) {
        store.remove(key);
        return store.lastSaveSucceeded() ? 0 : 1;
    }
    if (verb != QLatin1String("write"))
        return usage();
    if (args.size() == 3) {
        store.setString(key, args[2]);
    } else if (args.size() == 4 && args[2] == QLatin1String("--bool")
               && (args[3] == QLatin1String("true") || args[3] == QLatin1String("false"))) {
        store.setBool(key, args[3] == QLatin1String("true"));
    } else if (args.size() == 4 && args[2] == QLatin1String("--int")) {
        bool ok = false;
        const qint64 n = args[3].toLongLong(&ok);
        if (!ok)
            return usage();
        store.setInteger(key, n);
    } else {
        return usage();
    }
    return store.lastSaveSucceeded() ? 0 : 1;
}
