#pragma once
#include "capture/ElectronApps.h"
#include "capture/IgnoredWrites.h"
#include "capture/LiveSelectionReader.h"
#include "support/Logger.h"

#include <QSet>
#include <QString>

#include <memory>

namespace mendra {

class AccessibilityBus;
class AtspiConnection;
class AtspiFocus;
class FrontApplication;
class LinuxRunningApplications;
class X11Display;

// The live selection reader composed over the Linux adapters of the desktop: the accessibility focus, the
// applications and the one in front, the desktop's selected-text reader, and the clipboard route's adapters
// (`paste`: the focus system, the clipboard store, the key stroker and the sleeper). The whole boxes it writes add
// the programs that keep their text when it is set over the bus to `ignoredWrites`, which `apps` should consult.
namespace LinuxSelectionReading {

// Everything given must outlive the reader. `log` files the clipboard routes' lines (the paste category).
// `alsoPaste` adds bundle identifiers to the clipboard route's set (tests run a browser as the stand-in
// Electron application).
std::unique_ptr<LiveSelectionReader> make(std::shared_ptr<LinuxRunningApplications> apps, const FrontApplication& front,
                                          const AccessibilityBus& bus, AtspiConnection& connection,
                                          AtspiFocus& focus, ElectronApps::PasteAdapters paste,
                                          std::shared_ptr<IgnoredWrites> ignoredWrites, Logger log,
                                          QSet<QString> alsoPaste = {});

// The desktop's applications, whose boxes ignore writes by their toolkit (asked of `focus`) and `ignoredWrites`.
std::shared_ptr<LinuxRunningApplications> applications(const X11Display* display, const FrontApplication& front,
                                                       AtspiFocus& focus,
                                                       std::shared_ptr<const IgnoredWrites> ignoredWrites);

} // namespace LinuxSelectionReading
} // namespace mendra
