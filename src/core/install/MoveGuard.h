#pragma once
#include "install/EjectPlan.h"
#include "install/ExistingCopy.h"
#include "install/InstallLocation.h"
#include "install/InstallPlaces.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace mendra {

// How two version texts compare: the left one is older, the same, or newer.
enum class VersionOrder { ascending, same, descending };

// The pure rules of moving the program into an applications folder.
namespace MoveGuard {

// Offer the move when the copy is not installed and the process is no end-to-end test run.
bool shouldOffer(InstallLocation location, bool isE2E);

// The program's directory in the system's applications folder, then in the user's, in the order they are tried.
QStringList destinations(const InstallPlaces& places, const QString& appName);

// What to do with the copy at a destination. `installedVersion`: nothing when nothing is there; the empty text
// when something is there whose version cannot be read (it is never overwritten). `signatureVerifies`: that
// copy is this program's code.
ExistingCopy existing(const std::optional<QString>& installedVersion, const QString& runningVersion,
                      bool signatureVerifies);

// Dotted versions compared part by part as decimal integers, a missing part counting as 0 (1.2 = 1.2.0, 1.10 is
// newer than 1.9). Nothing when a part of either is not a number of digits (an empty version, "1..2", "1.2b").
std::optional<VersionOrder> compareVersions(const QString& left, const QString& right);

// The deepest of `mounts` that holds `path`; nothing when none does.
std::optional<QString> volumeRoot(const QString& path, const QStringList& mounts);
// Eject the medium that holds the bundle when the list of media is known and holds it; otherwise none.
EjectPlan ejectPlan(const QString& bundlePath, const std::optional<QStringList>& mediaMounts);
std::optional<QString> volumeToEject(const QString& bundlePath, const QStringList& mediaMounts);
// The user is told to eject the medium themselves: the copy ran from one and nothing will eject it.
bool tellUserToEject(InstallLocation location, const EjectPlan& plan);

} // namespace MoveGuard
} // namespace mendra
