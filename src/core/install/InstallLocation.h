#pragma once
#include "install/InstallPlaces.h"

#include <QString>

#include <optional>

namespace mendra {

// Where a copy of the program runs from. Its case names are what the start-up log prints.
class InstallLocation {
public:
    enum Value {
        applications,     // in the system's applications folder (/opt)
        userApplications, // in the user's own applications folder (~/Applications)
        translocated,     // in a temporary folder (an AppImage's mount, /tmp): a throw-away copy
        diskImage,        // on removable or read-only media
        downloads,        // in the download folder
        other,
    };

    constexpr InstallLocation(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    QString name() const;
    // Runs from an applications folder.
    bool isInstalled() const { return value_ == applications || value_ == userApplications; }
    // The original goes to the Trash once the program is installed.
    bool trashOriginalAfterMove() const { return value_ == downloads; }

    // The location of the application directory at `path`. The first hit wins: a temporary folder, removable
    // media (a media root or a listed mount), the system's applications folder, the user's, the download folder.
    // Every test is "lies below", so /opt-extra/Corvane is not under /opt.
    static InstallLocation classify(const QString& path, const InstallPlaces& places);

    // `path` with "~" expanded, "." and ".." removed and no trailing slash.
    static QString standardised(const QString& path, const QString& home);
    // `path` standardised with its symbolic links resolved, for telling whether two paths name one install.
    static QString normalised(const QString& path);
    // `path` for the log: the home folder written "~", and of a temporary folder only the last name (the
    // randomised folder names never reach the log).
    static QString loggable(const QString& path, const InstallPlaces& places);
    // Whether the standardised `path` lies below the standardised `folder` (not the folder itself).
    static bool isBelow(const QString& path, const QString& folder);

private:
    Value value_;
};

} // namespace mendra
