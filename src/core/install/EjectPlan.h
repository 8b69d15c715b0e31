#pragma once
#include <QString>

#include <optional>

namespace mendra {

// The medium to eject once the old process has ended and before the installed copy opens: none, or the mount
// point of the removable or read-only medium the program was started from.
struct EjectPlan {
    std::optional<QString> volume;

    static EjectPlan none() { return {}; }
    static EjectPlan eject(QString mountPoint) { return {std::move(mountPoint)}; }

    bool isNone() const { return !volume; }
    // For the log: "none", or "eject(<mount point>)".
    QString description() const;

    bool operator==(const EjectPlan&) const = default;
};

} // namespace mendra
