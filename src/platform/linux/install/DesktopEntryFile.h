#pragma once
#include <QString>

#include <optional>

namespace mendra::DesktopEntryFile {

// Writes a desktop entry in one step (readable by all, writable by the user), creating its folder when needed.
// The description of the failure; nothing when it was written.
std::optional<QString> write(const QString& path, const QString& text);

// $XDG_DATA_HOME/applications, where the user's desktop entries go.
QString applicationsFolder();
// $XDG_CONFIG_HOME/autostart, where the entries started at login go.
QString autostartFolder();

} // namespace mendra::DesktopEntryFile
