#pragma once
#include <QPalette>
#include <QString>

class QGuiApplication;

// The light appearance the whole user interface is drawn in, whatever the desktop's colour scheme.
namespace mendra::BrandAppearance {

inline const QString name = QStringLiteral("light");

// A light palette in the brand's colours for the few controls drawn by Qt itself (menus, text fields).
QPalette palette();

// Sets the palette on the application; done before any window is shown.
void apply(QGuiApplication& app);

} // namespace mendra::BrandAppearance
