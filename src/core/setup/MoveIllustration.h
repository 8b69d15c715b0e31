#pragma once
#include <QString>
#include <QStringList>

// The move step's picture, still: the program's tile, an arrow, and a file manager window in which the
// Applications folder waits for it.
namespace mendra::MoveIllustration {

inline constexpr double tileSize = 64;
// The file manager's window title, and the folders it shows; the last is where the program goes.
QString windowTitle();
QStringList folders();
QString accessibilityLabel();

} // namespace mendra::MoveIllustration
