/*
 * Reduces the window manager's client list to one window per process and names the processes that
 * the accessibility bus does not list.
 */
#include "accessibility/LinuxUnreadablePrograms.h"

#include "accessibility/AtspiFocus.h"
#include "session/X11Display.h"

#include <QSet>

namespace mendra {

QStringList LinuxUnreadablePrograms::names()
{
    if (!display_)
        return {};
    const QList<unsigned long> windows = display_->cardinals(display_->root(), "_NET_CLIENT_LIST");
    if (windows.isEmpty())
        return {};
    // When the bus gives no answer the set is empty, so no process is passed over as readable.
    const QSet<qint32> readable = focus_.applicationPids().value_or(QSet<qint32>());
    const QSet<unsigned long> notPrograms{display_->atom("_NET_WM_WINDOW_TYPE_DOCK"),
                                          display_->atom("_NET_WM_WINDOW_TYPE_DESKTOP")};
    QSet<qint64> seen;
    QStringList names;
    for (const unsigned long window : windows) {
        const auto pid = display_->cardinal(window, "_NET_WM_PID");
        if (!pid || qint64(*pid) == ownPid_ || seen.contains(qint64(*pid)))
            continue;
        const QList<unsigned long> types = display_->cardinals(window, "_NET_WM_WINDOW_TYPE");
        if (std::any_of(types.begin(), types.end(), [&](unsigned long type) { return notPrograms.contains(type); }))
            continue;
        // Marked only after the type check, so a process whose panel is listed first is still
        // judged by a later ordinary window.
        seen.insert(qint64(*pid));
        if (readable.contains(qint32(*pid)))
            continue;
        QString name = display_->wmClass(window).value_or(QString());
        if (name.isEmpty())
            continue;
        // Capitalised before the duplicate test, so processes with the classes editor and Editor
        // give one entry. The empty check above keeps this index valid.
        name[0] = name[0].toUpper();
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

} // namespace mendra
