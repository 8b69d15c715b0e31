/*
 * Draws small named symbols with QPainter. A table maps each name to a function drawing in a unit
 * square; paint() looks the name up, maps that square onto the middle of the box and hands over a
 * pen whose width is converted to the same units. One set of coordinates thus serves every size,
 * while the line width follows the point size and weight.
 */
#include "SymbolPainter.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <map>

namespace mendra::SymbolPainter {

namespace {

// Each drawing works in a unit square; the stroke width is given in the same units.
using Drawing = std::function<void(QPainter&, const QPen&, double stroke)>;

QPointF u(double x, double y) { return {x, y}; }

// Outlines a path without filling it. The brush is cleared on each call because a drawing may have
// set one for a solid part, and drawPath would fill even an open polyline as if it were closed.
void strokePath(QPainter& p, const QPen& pen, const QPainterPath& path)
{
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Centred in the unit square; at r = 0.44 it spans 0.06 to 0.94, which leaves room for half the
// line width at the edge.
QPainterPath circle(double r)
{
    QPainterPath path;
    path.addEllipse(u(0.5, 0.5), r, r);
    return path;
}

QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    return path;
}

// Built on first use and kept for the life of the program; knows() and paint() read the same
// table, so they can't disagree about a name.
const std::map<QString, Drawing>& drawings()
{
    static const std::map<QString, Drawing> table = {
        {QStringLiteral("xmark"),
         [](QPainter& p, const QPen& pen, double) {
             strokePath(p, pen, polyline({u(0.22, 0.22), u(0.78, 0.78)}));
             strokePath(p, pen, polyline({u(0.78, 0.22), u(0.22, 0.78)}));
         }},
        {QStringLiteral("minus.circle"),
         [](QPainter& p, const QPen& pen, double) {
             strokePath(p, pen, circle(0.44));
             strokePath(p, pen, polyline({u(0.3, 0.5), u(0.7, 0.5)}));
         }},
        {QStringLiteral("chevron.up.chevron.down"),
         [](QPainter& p, const QPen& pen, double) {
             strokePath(p, pen, polyline({u(0.3, 0.38), u(0.5, 0.18), u(0.7, 0.38)}));
             strokePath(p, pen, polyline({u(0.3, 0.62), u(0.5, 0.82), u(0.7, 0.62)}));
         }},
        {QStringLiteral("arrow.right"),
         [](QPainter& p, const QPen& pen, double) {
             strokePath(p, pen, polyline({u(0.1, 0.5), u(0.88, 0.5)}));
             strokePath(p, pen, polyline({u(0.58, 0.2), u(0.88, 0.5), u(0.58, 0.8)}));
         }},
        {QStringLiteral("lock"),
         [](QPainter& p, const QPen& pen, double) {
             QPainterPath shackle;
             shackle.moveTo(u(0.3, 0.46));
             shackle.lineTo(u(0.3, 0.3));
             // Angles count anticlockwise from three o'clock, so 180 with a sweep of -180 runs
             // clockwise over the top, from (0.3, 0.3) to (0.7, 0.3).
             shackle.arcTo(QRectF(0.3, 0.1, 0.4, 0.4), 180, -180);
             shackle.lineTo(u(0.7, 0.46));
             strokePath(p, pen, shackle);
             // The body starts at 0.44, above the shackle's ends at 0.46, so the filled shape
             // covers them.
             QPainterPath body;
             body.addRoundedRect(QRectF(0.18, 0.44, 0.64, 0.5), 0.08, 0.08);
             p.setPen(pen);
             p.setBrush(pen.color());
             p.drawPath(body);
         }},
        {QStringLiteral("clock"),
         [](QPainter& p, const QPen& pen, double) {
             strokePath(p, pen, circle(0.44));
             strokePath(p, pen, polyline({u(0.5, 0.24), u(0.5, 0.5), u(0.68, 0.62)}));
         }},
        {QStringLiteral("shield"),
         [](QPainter& p, const QPen& pen, double) {
             QPainterPath path;
             path.moveTo(u(0.5, 0.06));
             path.lineTo(u(0.86, 0.19));
             path.lineTo(u(0.86, 0.46));
             path.cubicTo(u(0.86, 0.72), u(0.7, 0.88), u(0.5, 0.96));
             path.cubicTo(u(0.3, 0.88), u(0.14, 0.72), u(0.14, 0.46));
             path.lineTo(u(0.14, 0.19));
             path.closeSubpath();
             strokePath(p, pen, path);
         }},
        {QStringLiteral("text.cursor"),
         [](QPainter& p, const QPen& pen, double) {
             strokePath(p, pen, polyline({u(0.5, 0.12), u(0.5, 0.88)}));
             strokePath(p, pen, polyline({u(0.3, 0.08), u(0.4, 0.1), u(0.5, 0.14), u(0.6, 0.1), u(0.7, 0.08)}));
             strokePath(p, pen, polyline({u(0.3, 0.92), u(0.4, 0.9), u(0.5, 0.86), u(0.6, 0.9), u(0.7, 0.92)}));
         }},
        {QStringLiteral("exclamationmark.circle"),
         [](QPainter& p, const QPen& pen, double stroke) {
             strokePath(p, pen, circle(0.44));
             strokePath(p, pen, polyline({u(0.5, 0.27), u(0.5, 0.55)}));
             p.setPen(Qt::NoPen);
             p.setBrush(pen.color());
             // The dot grows with the line: its diameter is 1.4 times the stroke width.
             const double r = stroke * 0.7;
             p.drawEllipse(u(0.5, 0.72), r, r);
         }},
        {QStringLiteral("doc.on.clipboard"),
         [](QPainter& p, const QPen& pen, double) {
             QPainterPath body;
             body.addRoundedRect(QRectF(0.18, 0.16, 0.64, 0.78), 0.12, 0.12);
             strokePath(p, pen, body);
             QPainterPath clip;
             clip.addRoundedRect(QRectF(0.36, 0.06, 0.28, 0.17), 0.06, 0.06);
             p.setPen(pen);
             p.setBrush(pen.color());
             p.drawPath(clip);
             strokePath(p, pen, polyline({u(0.34, 0.5), u(0.66, 0.5)}));
             strokePath(p, pen, polyline({u(0.34, 0.7), u(0.56, 0.7)}));
         }},
        {QStringLiteral("text.badge.checkmark"),
         [](QPainter& p, const QPen& pen, double) {
             strokePath(p, pen, polyline({u(0.08, 0.2), u(0.8, 0.2)}));
             strokePath(p, pen, polyline({u(0.08, 0.42), u(0.8, 0.42)}));
             strokePath(p, pen, polyline({u(0.08, 0.64), u(0.4, 0.64)}));
             strokePath(p, pen, polyline({u(0.52, 0.74), u(0.64, 0.86), u(0.92, 0.56)}));
         }},
    };
    return table;
}

} // namespace

bool knows(const QString& name)
{
    return drawings().count(name) > 0;
}

double side(double pointSize)
{
    return pointSize * 1.05;
}

void paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& color, double pointSize,
           QFont::Weight weight)
{
    const auto it = drawings().find(name);
    if (it == drawings().end())
        return;
    // A box smaller than the nominal side shrinks the symbol; a larger one leaves it at its size,
    // centred. For 20 points the side is 21, so a 30 x 30 box leaves 4.5 on each side.
    const double s = std::min({side(pointSize), box.width(), box.height()});
    const double stroke = pointSize * (weight >= QFont::DemiBold ? 0.125 : 0.095);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center().x() - s / 2, box.center().y() - s / 2);
    painter.scale(s, s);
    // scale() also multiplies the pen width, so it is divided by s first: 20 points at medium
    // weight gives 1.9, passed as 1.9 / 21 = 0.09 and drawn 1.9 wide. In a smaller box the line
    // keeps that width and looks heavier against the symbol.
    QPen pen(color, stroke / s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    it->second(painter, pen, stroke / s);
    painter.restore();
}

} // namespace mendra::SymbolPainter
