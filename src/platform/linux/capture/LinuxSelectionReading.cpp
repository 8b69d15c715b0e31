/*
 * Wires the Linux adapters into the shared live selection reader. The focus from liveFocus records
 * the programs that ignore writes, and the applications object reads those records through a const
 * pointer, so both must be given the same IgnoredWrites for one to learn from the other. The
 * reader then takes over the adapters passed to it.
 */
#include "capture/LinuxSelectionReading.h"

#include "accessibility/AtspiFocus.h"
#include "accessibility/AtspiLiveFocus.h"
#include "capture/LinuxSelectedTextReader.h"
#include "session/LinuxRunningApplications.h"

namespace mendra::LinuxSelectionReading {

std::shared_ptr<LiveFocus> liveFocus(AtspiConnection& connection, AtspiFocus& focus, const FrontApplication& front,
                                     std::shared_ptr<IgnoredWrites> ignoredWrites)
{
    return std::make_shared<AtspiLiveFocus>(connection, focus, front, std::move(ignoredWrites));
}

std::unique_ptr<LiveSelectionReader> make(Adapters adapters, const FrontApplication& front, const AccessibilityBus& bus,
                                          AtspiConnection& connection, AtspiFocus& focus, Logger log,
                                          QSet<QString> alsoPaste)
{
    ElectronApps::PasteAdapters& paste = adapters.paste;
    auto selectedText = std::make_shared<LinuxSelectedTextReader>(connection, bus, focus, front, paste.pasteboard,
                                                                  paste.keys, paste.sleeper, log);
    // The route is built before the return statement, which moves the applications and the paste
    // adapters away. The selected-text reader above takes its store, keys and sleeper early for
    // the same reason.
    LiveSelectionReader::PasteRoute route =
        LiveSelectionReader::electronRoute(adapters.apps, paste, log, std::move(alsoPaste));
    return std::make_unique<LiveSelectionReader>(std::move(adapters.focus), std::move(adapters.apps),
                                                 std::move(selectedText), std::move(paste), log, std::move(route));
}

std::shared_ptr<LinuxRunningApplications> applications(const X11Display* display, const FrontApplication& front,
                                                       AtspiFocus& focus,
                                                       std::shared_ptr<const IgnoredWrites> ignoredWrites)
{
    // The toolkit is looked up whenever the function is called, through a reference, so the focus
    // must outlive the applications object.
    const auto toolkitOf = [&focus](qint32 pid) { return focus.applicationOf(pid).toolkit(); };
    return std::make_shared<LinuxRunningApplications>(
        display, front, QStringLiteral("/proc"),
        LinuxRunningApplications::Writes{toolkitOf, std::move(ignoredWrites)});
}

} // namespace mendra::LinuxSelectionReading
