#pragma once
#include <QString>
#include <QStringList>

// Where the program lives once set up: a strip of the desktop's top panel with the program's tray icon, and its
// menu open under it.
namespace mendra::MenuIllustration {

inline constexpr double menuWidth = 210;
// The panel's clock.
QString clock();
// The menu's rows in order; an empty entry is a divider.
QStringList rows();
QString accessibilityLabel();

} // namespace mendra::MenuIllustration
