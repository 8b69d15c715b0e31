#pragma once
#include "install/EjectPlan.h"

#include <QString>
#include <QStringList>

namespace mendra::RelaunchScript {

// The script /bin/sh runs to hand over to another copy: wait until the old process has ended (polling every
// 0.2 s), eject the medium when there is one, then open the program of the application directory. It sees
// "relaunch" as $0, the old process as $1, the application directory as $2 and the medium as $3; no value is
// ever spliced into its text, so no path can change what it runs.
QString script(bool withVolume);

// The arguments for /bin/sh: "-c", the script, "relaunch", `pid` in decimal, `app`, and the medium's mount point
// when the plan ejects one.
QStringList arguments(qint32 pid, const QString& app, const EjectPlan& eject);

} // namespace mendra::RelaunchScript
