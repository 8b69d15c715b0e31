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
class LiveFocus;
class RunningApplications;
class X11Display;

// The live selection reader composed over the Linux adapters of the desktop: the accessibility focus, the
// applications and the one in front, the desktop's selected-text reader, and the clipboard route's adapters
// (`paste`: the focus system, the clipboard store, the key stroker and the sleeper).
namespace LinuxSelectionReading {

// What the live reader reads through, besides the desktop's selected-text reader.
struct Adapters {
    std::shared_ptr<LiveFocus> focus;          // the focused box of the application in front
    std::shared_ptr<RunningApplications> apps; // the applications, and which of them take the clipboard route
    ElectronApps::PasteAdapters paste;
};

// The live focus over the desktop's accessibility focus, whose whole boxes add to `ignoredWrites`.
std::shared_ptr<LiveFocus> liveFocus(AtspiConnection& connection, AtspiFocus& focus, const FrontApplication& front,
                                     std::shared_ptr<IgnoredWrites> ignoredWrites);

// Everything given must outlive the reader. `log` files the clipboard routes' lines (the paste category).
// `alsoPaste` adds bundle identifiers to the clipboard route's set (tests run a browser as the stand-in
// Electron application).
std::unique_ptr<LiveSelectionReader> make(Adapters adapters, const FrontApplication& front, const AccessibilityBus& bus,
                                          AtspiConnection& connection, AtspiFocus& focus, Logger log,
                                          QSet<QString> alsoPaste = {});

// The desktop's applications, whose boxes ignore writes by their toolkit (asked of `focus`) and `ignoredWrites`.
std::shared_ptr<LinuxRunningApplications> applications(const X11Display* display, const FrontApplication& front,
                                                       AtspiFocus& focus,
                                                       std::shared_ptr<const IgnoredWrites> ignoredWrites);

} // namespace LinuxSelectionReading
} // namespace mendra
