#pragma once
#include "shell/ReduceMotionSetting.h"

#include <QString>

#include <optional>

namespace mendra {

// The desktop's wish for less motion: GNOME's enable-animations through the settings portal, else KDE's
// AnimationDurationFactor of 0 in kdeglobals. Off when neither says anything.
class DesktopReduceMotionSetting final : public ReduceMotionSetting {
public:
    // kdeglobals: the file to read, by default the one of the user's configuration folder.
    explicit DesktopReduceMotionSetting(std::optional<QString> kdeGlobals = std::nullopt);

    bool reduceMotion() const override;

private:
    std::optional<QString> kdeGlobals_;
};

} // namespace mendra
