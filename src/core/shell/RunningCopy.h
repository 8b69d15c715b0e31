#pragma once
#include "install/InstallPlaces.h"
#include "install/LoginItemService.h"
#include "setup/SetupFacts.h"
#include "support/Logger.h"
#include "support/PreferenceStore.h"
#include "triggers/AccessibilityTrust.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <optional>

namespace mendra {

// This copy of the program as start-up and setup measure it: where it runs from, whether it counts as installed,
// whether it is trusted and its key tap works, which build it is, and its login item. GUI thread only.
class RunningCopy {
public:
    // Where the copy runs from, for the start-up log line.
    struct Site {
        QString location; // the install location's case name: applications, userApplications, downloads, other, ...
        QString path;     // the application's path with the home folder written "~"
        bool operator==(const Site&) const = default;
    };

    // `appPath`: the application directory, placed among `places`; "--no-move-check" counts it installed.
    // `canCreateActiveTap` is asked only while trusted. `buildIdentity` is read once, when first needed, on a
    // thread of its own: it may take a moment (a hash of the whole program) and must not touch anything else.
    RunningCopy(QString appPath, InstallPlaces places, bool noMoveCheck, AccessibilityTrust& trust,
                std::function<bool()> canCreateActiveTap, std::function<std::optional<QString>()> buildIdentity,
                LoginItemService& loginItem, PreferenceStore& defaults, Logger log);
    // Waits for a read of the identity under way.
    ~RunningCopy();
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    const QString& appPath() const { return appPath_; }
    SetupFacts setupFacts();
    // Stores the running build's identity for an installed, trusted copy: at once when it is known, else once
    // its read ends, the calling thread going on meanwhile (the GUI thread's event loop stores it).
    void recordTrustedBuild(const SetupFacts& facts);
    // Brings the login item of an installed copy to the user's wish, and logs where it stands.
    void ensureLoginItem();
    Site site() const;
    // The running build's identity; nothing when it cannot be read. Waits for a read under way.
    const std::optional<QString>& buildIdentity();
    // Whether setup should tell the user to eject the medium this copy was installed from: the installer said
    // nothing would eject it, or the medium it planned to eject is still mounted now (no gio, a busy medium).
    // The installer's word is read once, at the first call, and removed from the preferences.
    bool ejectHintDue();
    // The same, given once: the first setup shows it, later ones have none.
    bool takeEjectHint();

private:
    QFuture<std::optional<QString>> readIdentity();

    QString appPath_;
    InstallPlaces places_;
    bool noMoveCheck_;
    AccessibilityTrust& trust_;
    std::function<bool()> canCreateActiveTap_;
    std::function<std::optional<QString>()> readBuildIdentity_;
    std::optional<std::optional<QString>> buildIdentity_; // once read
    QThreadPool reader_;
    std::optional<QFuture<std::optional<QString>>> reading_;
    QObject context_; // where a finished read is taken in; its going cancels that
    std::optional<bool> ejectHint_;
    LoginItemService& loginItem_;
    PreferenceStore& defaults_;
    Logger log_;
};

} // namespace mendra
