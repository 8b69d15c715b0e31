#pragma once
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Line drawings standing in for the named system symbols the views ask for ("clock", "shield", ...), so they
// look the same on every desktop and render with any Qt Quick backend.
namespace mendra::SymbolPainter {

bool knows(const QString& name);

// The side of the square a symbol fills when set in a font of `pointSize`.
double side(double pointSize);

// Draws `name` centred in `box`, as large as a symbol of a font of `pointSize` and `weight`. Unknown names draw
// nothing.
void paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& color, double pointSize,
           QFont::Weight weight);

} // namespace mendra::SymbolPainter
