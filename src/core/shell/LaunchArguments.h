#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace mendra {

// The command line of one launch: the two flags, and a URL handed over by the desktop (x-scheme-handler).
struct LaunchArguments {
    static constexpr QLatin1StringView noOnboardingFlag{"--no-onboarding"};
    static constexpr QLatin1StringView noMoveCheckFlag{"--no-move-check"};

    bool noOnboarding = false; // skip setup when installed
    bool noMoveCheck = false;  // count the running copy as installed
    std::optional<QString> url; // the first argument that is no flag and holds a scheme

    // `arguments` without the program name.
    static LaunchArguments parse(const QStringList& arguments);

    bool operator==(const LaunchArguments&) const = default;
};

} // namespace mendra
