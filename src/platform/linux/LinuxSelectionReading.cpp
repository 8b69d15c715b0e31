/*
 * Builds the live selection reader by wiring the Linux adapters together, and keeps no state of
 * its own. The applications object, the selected-text reader and the clipboard route are made
 * first, because the last statement moves `apps` and `paste` into the reader. The route and the
 * reader are given the same applications object.
 */
#include "LinuxSelectionReading.h"

#include "AtspiFocus.h"
#include "AtspiLiveFocus.h"
#include "LinuxRunningApplications.h"
#include "LinuxSelectedTextReader.h"

namespace mendra::LinuxSelectionReading {

std::unique_ptr<LiveSelectionReader> make(const X11Display* display, const FrontApplication& front,
                                          const AccessibilityBus& bus, AtspiConnection& connection,
                                          AtspiFocus& focus, ElectronApps::PasteAdapters paste,
                                          std::shared_ptr<IgnoredWrites> ignoredWrites, Logger log,
                                          QSet<QString> alsoPaste)
{
    // Holds `focus` by reference and looks the toolkit up when it is called, so each answer is for
    // the pid asked about at that moment.
    const auto toolkitOf = [&focus](qint32 pid) { return focus.applicationOf(pid).toolkit(); };
    auto apps = std::make_shared<LinuxRunningApplications>(display, front, QStringLiteral("/proc"),
                                                           LinuxRunningApplications::Writes{toolkitOf, ignoredWrites});
    // Takes the pasteboard, keys and sleeper out of `paste`, so it has to come before the move of
    // `paste` below.
    auto selectedText = std::make_shared<LinuxSelectedTextReader>(connection, bus, focus, front, paste.pasteboard,
                                                                  paste.keys, paste.sleeper, log);
    LiveSelectionReader::PasteRoute route = LiveSelectionReader::electronRoute(apps, paste, log, std::move(alsoPaste));
    return std::make_unique<LiveSelectionReader>(std::make_shared<AtspiLiveFocus>(connection, focus, front,
                                                                                  std::move(ignoredWrites)),
                                                 std::move(apps), std::move(selectedText), std::move(paste), log,
                                                 std::move(route));
}

} // namespace mendra::LinuxSelectionReading
