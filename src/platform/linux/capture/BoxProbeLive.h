#pragma once
#include "capture/RunningApplications.h"
#include "probe/ProbeReport.h"
#include "support/Logger.h"

#include <QCoroTask>
#include <QVariantMap>

#include <optional>

namespace mendra {

struct LiveDesktop;

namespace BoxProbe {

// The live probe: examines the focused text box of the application with process `pid` over this desktop's
// accessibility bus, clipboard and synthetic keys, and reports what it found (see run). `ownInfo` is this
// program's Info.plist, for its own version and build; `log` takes the clipboard's lines. GUI thread only.
QCoro::Task<ProbeReport> runLive(LiveDesktop& desktop, qint32 pid, Logger log, std::optional<QVariantMap> ownInfo);

// What the report says of the probed application: its window class for an identifier, whether its executable's
// folder holds a packaged Electron application, whether the live reader takes the clipboard route for it, the
// system's version, and this program's version and build. A
// Linux application has no version of its own to read, and its window title is never asked.
ProbeApp appFacts(const std::optional<RunningApplication>& app, const QString& systemVersion,
                  const std::optional<QVariantMap>& ownInfo);

// A version made of numbers as major.minor.patch: "14.4.1" stays, "15.0" is 15.0.0, "22.04" is 22.4.0, and a
// fourth number is dropped. Nothing when the text does not start with a number (a rolling release's "n/a").
std::optional<QString> dottedVersion(const QString& version);

} // namespace BoxProbe
} // namespace mendra
