#pragma once
#include <QString>

#include <optional>

namespace mendra::DesktopIcon {

// The program's icon where the desktop's icon theme lookup finds it: the PNGs of an application directory's
// hicolor folder (<size>x<size>/apps/mendra.png), copied into the user's hicolor theme, so that every desktop
// entry naming the icon shows the brand mark. Each file is written in one step; the description of the first
// failure, nothing when all were written. An application directory without icons installs none.
std::optional<QString> install(const QString& appDir, const QString& iconsFolder = {});

// $XDG_DATA_HOME/icons, the user's folder of icon themes.
QString iconsFolder();

} // namespace mendra::DesktopIcon
