#include "accessibility/SystemPermissionAPI.h"

#include "accessibility/AccessibilityBus.h"

#include <QProcess>
#include <QStandardPaths>

namespace mendra {

void SystemPermissionAPI::prompt()
{
    bus_.setEnabled(true);
}

void SystemPermissionAPI::openPane()
{
    // The switch itself is the place to go: turned on here when the desktop takes it, its settings otherwise.
    if (bus_.setEnabled(true) && bus_.isEnabled() == true)
        return;
    struct Pane {
        const char* program;
        const char* argument;
    };
    static constexpr Pane panes[] = {
        {"gnome-control-center", "universal-access"},
        {"systemsettings", "kcm_access"},
    };
    for (const Pane& pane : panes) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(pane.program));
        if (!program.isEmpty()) {
            QProcess::startDetached(program, {QString::fromLatin1(pane.argument)});
            return;
        }
    }
}

} // namespace mendra
