#pragma once
#include <QString>
#include <QStringList>

// Where the program is found once set up on a desktop without a system tray, where its icon cannot show: the
// desktop's applications menu, open at the category its desktop entry puts it in (a utility: Accessories), with
// its entry marked. Still.
namespace mendra::AppsMenuIllustration {

inline constexpr double width = 300;

QString title();
// The menu's categories, and the one open.
QStringList categories();
int openCategory();
// The programs of the open category, and the program's own row among them.
QStringList programs();
int programRow();
QString accessibilityLabel();

} // namespace mendra::AppsMenuIllustration
