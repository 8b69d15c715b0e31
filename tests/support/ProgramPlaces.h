#pragma once
#include "install/InstallPlaces.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace mendra::rig {

// The places the program looks at to tell where it runs from, laid out by a test in a folder of its own: a home
// folder with its Downloads (its Applications made when a copy goes there) and a system applications folder.
// While this lives, HOME and MENDRA_SYSTEM_APPLICATIONS (which end-to-end builds read) name them, for the test and
// every program it starts. So the test's layout decides whether the program counts itself installed, downloaded
// or neither, never where the checkout lies: a build below /opt or ~/Applications would count as installed, one
// below ~/Downloads as downloaded, and one below /tmp as a throw-away copy that can never be installed.
class ProgramPlaces {
public:
    enum class SystemFolder {
        unwritable, // below a plain file, as /opt is for a user without administrator rights (root included)
        writable,
    };

    // Below `base`: anywhere will do for places that only keep the program from counting as installed.
    explicit ProgramPlaces(const QString& base = QDir::tempPath(), SystemFolder system = SystemFolder::unwritable);
    ProgramPlaces(const ProgramPlaces&) = delete;
    ProgramPlaces& operator=(const ProgramPlaces&) = delete;

    // Places where a copy counts as installed: below a folder where the program counts nothing as temporary or
    // removable by `machine` (this machine's places as the program reads them, SystemInstallPlaces::current()):
    // the build folder, else /var/tmp, else the home folder, the first that qualifies and can be written. Nothing,
    // with why in `whyNot`, when none does or the folders cannot be made.
    static std::unique_ptr<ProgramPlaces> lasting(const InstallPlaces& machine, SystemFolder system,
                                                  QString* whyNot);

    // False when the folders could not be made.
    bool isValid() const { return valid_; }
    QString root() const { return root_; }
    QString home() const { return root_ + QStringLiteral("/home"); }
    QString downloads() const { return home() + QStringLiteral("/Downloads"); }
    QString userApplications() const { return home() + QStringLiteral("/Applications"); }
    QString systemApplications() const { return systemApplications_; }
    // The places as the installer takes them: these folders, and no temporary folders.
    InstallPlaces installPlaces() const;

    // Lays out a copy of this build's application directory at `appDir` (a folder that does not exist yet, below
    // one of these places); the copy's program, or nothing with why in `whyNot`.
    std::optional<QString> copyOfThisBuild(const QString& appDir, QString* whyNot = nullptr) const;

private:
    QTemporaryDir dir_;
    QString root_;
    QString systemApplications_;
    bool valid_ = false;
    testsupport::ScopedEnv homeVariable_;
    testsupport::ScopedEnv systemVariable_;
};

} // namespace mendra::rig
