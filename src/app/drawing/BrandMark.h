#pragma once
#include "support/Logger.h"

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// The product's mark: the template images of the resource folder's Icons, or a drawn stand-in.
namespace mendra::BrandMark {

// The mark as an 18 x 18 template (mask) icon from <bundle>/Icons/MenuBarTemplate.png and its @2x twin; nothing
// without a bundle or when either file is missing or unreadable.
std::optional<QIcon> templateImage(const std::optional<QString>& bundle);

// templateImage(), else the symbol "text.badge.checkmark" as a template (logged at error level as a lack).
QIcon menuBarImage(const std::optional<QString>& bundle, const Logger& brandLogger);

// The drawn symbol "text.badge.checkmark" as a template icon of any size.
QIcon systemSymbol();

// The mark itself, filling `box` in `color`; the Icons PNGs are renderings of it.
void paintMark(QPainter& painter, const QRectF& box, const QColor& color);

// The mark as an application tile filling `box`, as BrandTile draws it: the mark in paper, 0.8 of the side,
// centred on an accent rounded square of radius 0.24 of the side. The program's icon on the desktop.
void paintTile(QPainter& painter, const QRectF& box);

} // namespace mendra::BrandMark
