/*
 * Composes the shell command that outlives this process and starts the chosen copy; both functions
 * look at the same plan, so $3 is passed exactly when the script uses it.
 */
#include "install/RelaunchScript.h"

#include "install/AppLayout.h"

namespace mendra::RelaunchScript {

QString script(bool withVolume)
{
    QString s = QStringLiteral("while /bin/kill -0 \"$1\" 2>/dev/null; do /bin/sleep 0.2; done; ");
    // Ends in ";" and not "&&", so the program still opens when ejecting fails.
    if (withVolume)
        s += QStringLiteral("/usr/bin/gio mount --eject \"$3\" >/dev/null 2>&1; ");
    s += QStringLiteral("exec \"$2/") + AppLayout::program + QStringLiteral("\"");
    return s;
}

QStringList arguments(qint32 pid, const QString& app, const EjectPlan& eject)
{
    QStringList args{QStringLiteral("-c"), script(eject.volume.has_value()), QStringLiteral("relaunch"),
                     QString::number(pid), app};
    if (eject.volume)
        args.append(*eject.volume);
    return args;
}

} // namespace mendra::RelaunchScript
