/*
 * Draws small icons from code, looked up by name in a table of drawing functions. paint() fits a
 * square into the caller's box, maps the unit square onto it and calls the function found, with a
 * pen whose width is converted to unit coordinates. The drawings combine a few helpers that each
 * set the pen and brush they need, so they do not depend on what was drawn before. A new symbol
 * needs just a new table entry; knows() and paint() both read the table.
 */
#include "drawing/SymbolPainter.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <map>

namespace mendra::SymbolPainter {

namespace {

// Each drawing works in a unit square; the stroke width is given in the same units.
using Drawing = std::function<void(QPainter&, const QPen&, double stroke)>;

// Short form for a point in the unit square, with x running right and y running down.
QPointF u(double x, double y) { return {x, y}; }

void strokePath(QPainter& p, const QPen& pen, const QPainterPath& path)
{
    // Pen and brush stay set on a painter between calls, so the brush is cleared here; otherwise a
    // fill made just before would also fill this path.
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// A filled dot in the pen's colour, sized by the stroke: the point of "!" and "?".
void dot(QPainter& p, const QPen& pen, QPointF at, double stroke)
{
    p.setPen(Qt::NoPen);
    p.setBrush(pen.color());
    // The dot is 1.4 strokes wide, a little more than the line it goes with, and grows with the
    // weight.
    const double r = stroke * 0.7;
    p.drawEllipse(at, r, r);
}

void fillPath(QPainter& p, const QColor& colour, const QPainterPath& path)
{
    // Without a pen the shape ends exactly at its path, with no half stroke added around it.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// A letter standing in for a text-style symbol, filling the unit square.
void letter(QPainter& p, const QColor& colour, const QString& text, QFont::Weight weight, bool italic)
{
    QFont font(QStringLiteral("Geist"));
    // Pixel sizes are whole numbers, so a font cannot be made to fit a unit square directly. It is
    // set at 100 and the painter is scaled by 0.01, which turns the 100 by 100 box below into the
    // unit square.
    font.setPixelSize(100);
    font.setWeight(weight);
    font.setItalic(italic);
    // Keeps the extra scale, the font and the pen from reaching whatever is drawn next.
    p.save();
    p.scale(0.01, 0.01);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRectF(0, 0, 100, 100), Qt::AlignCenter, text);
    p.restore();
}

QPainterPath circle(double r)
{
    QPainterPath path;
    // The radius has to leave room for half the stroke. At full size a semibold stroke is 0.125 /
    // 1.05, about 0.119, so a ring of radius 0.44 reaches just under 0.5 and stays inside the
    // square.
    path.addEllipse(u(0.5, 0.5), r, r);
    return path;
}

QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        // The first point has to be a move: a new path starts at 0, 0 and would otherwise begin
        // with a line from that corner.
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    return path;
}

const std::map<QString, Drawing>& drawings()
{
    // Built on the first call and kept for the life of the process. The functions capture nothing,
    // so all they draw with comes in as arguments.
    static const std::map<QString, Drawing> table = {
        {QStringLiteral("xmark"),
         [](QPainter& p, const QPen& pen, double) {
             strokePath(p, pen, polyline({u(0.22, 0.22), u(0.78, 0.78)}));
             strokePath(p, pen, polyline({u(0.78, 0.22), u(0.22, 0.78)}));
         }},
        {QStringLiteral("minus.circle"),
         [](QPainter& p, const QPen& pen, double) {
             strokePath(p, pen, circle(0.44));
             // Runs from 0.3 to 0.7, centred in the ring and clear of it on both sides.
             strokePath(p, pen, polyline({u(0.3, 0.5), u(0.7, 0.5)}));
         }},
        {QStringLiteral("chevron.up.chevron.down"),
         [](QPainter& p, const QPen& pen, double) {
             strokePath(p, pen, polyline({u(0.3, 0.38), u(0.5, 0.18), u(0.7, 0.38)}));
             // The upper chevron mirrored at y = 0.5: 0.38 becomes 0.62 and 0.18 becomes 0.82.
             // Change both together.
             strokePath(p, pen, polyline({u(0.3, 0.62), u(0.5, 0.82), u(0.7, 0.62)}));
         }},
        {QStringLiteral("arrow.right"),
         [](QPainter& p, const QPen& pen, double) {
             strokePath(p, pen, polyline({u(0.1, 0.5), u(0.88, 0.5)}));
             // The middle point equals the end of the shaft, so the head and the shaft meet at the
             // tip.
             strokePath(p, pen, polyline({u(0.58, 0.2), u(0.88, 0.5), u(0.58, 0.8)}));
         }},
        {QStringLiteral("lock"),
         [](QPainter& p, const QPen& pen, double) {
             QPainterPath shackle;
             shackle.moveTo(u(0.3, 0.46));
             shackle.lineTo(u(0.3, 0.3));
             // The arc's box has its centre at 0.5, 0.3 and a radius of 0.2. Starting at 180
             // degrees it picks up exactly where the left leg ended, and the negative sweep takes
             // it clockwise over the top to 0.7, 0.3, where the right leg begins.
             shackle.arcTo(QRectF(0.3, 0.1, 0.4, 0.4), 180, -180);
             shackle.lineTo(u(0.7, 0.46));
             strokePath(p, pen, shackle);
             QPainterPath body;
             // The body's top at 0.44 lies above the shackle's ends at 0.46, so it covers their
             // round caps.
             body.addRoundedRect(QRectF(0.18, 0.44, 0.64, 0.5), 0.08, 0.08);
             // Stroked as well as filled, which makes the body half a stroke larger on each side
             // than its rectangle.
             p.setPen(pen);
             p.setBrush(pen.color());
             p.drawPath(body);
         }},
        {QStringLiteral("clock"),
         [](QPainter& p, const QPen& pen, double) {
             strokePath(p, pen, circle(0.44));
             // Both hands are one line through the centre, so they share a round join there.
             strokePath(p, pen, polyline({u(0.5, 0.24), u(0.5, 0.5), u(0.68, 0.62)}));
         }},
        {QStringLiteral("shield"),
         [](QPainter& p, const QPen& pen, double) {
             QPainterPath path;
             path.moveTo(u(0.5, 0.06));
             path.lineTo(u(0.86, 0.19));
             path.lineTo(u(0.86, 0.46));
             path.cubicTo(u(0.86, 0.72), u(0.7, 0.88), u(0.5, 0.96));
             // Mirrors the curve above at x = 0.5, with its control points in reverse order: 0.7
             // becomes 0.3 and 0.86 becomes 0.14.
             path.cubicTo(u(0.3, 0.88), u(0.14, 0.72), u(0.14, 0.46));
             path.lineTo(u(0.14, 0.19));
             // Closing draws the last edge up to the top point and gives that corner a join like
             // the others, not two loose caps.
             path.closeSubpath();
             strokePath(p, pen, path);
         }},
        {QStringLiteral("text.cursor"),
         [](QPainter& p, const QPen& pen, double) {
             strokePath(p, pen, polyline({u(0.5, 0.12), u(0.5, 0.88)}));
             // The bar dips from 0.08 at its ends to 0.14 in the middle, where it meets the stem;
             // the next line is the same bar mirrored at y = 0.5.
             strokePath(p, pen, polyline({u(0.3, 0.08), u(0.4, 0.1), u(0.5, 0.14), u(0.6, 0.1), u(0.7, 0.08)}));
             strokePath(p, pen, polyline({u(0.3, 0.92), u(0.4, 0.9), u(0.5, 0.86), u(0.6, 0.9), u(0.7, 0.92)}));
         }},
        {QStringLiteral("exclamationmark.circle"),
         [](QPainter& p, const QPen& pen, double stroke) {
             strokePath(p, pen, circle(0.44));
             strokePath(p, pen, polyline({u(0.5, 0.27), u(0.5, 0.55)}));
             // At normal weight the line's cap ends near 0.60 and the dot starts near 0.66, which
             // leaves a gap between them. Moving either point has to keep that gap at semibold
             // too, where both grow.
             dot(p, pen, u(0.5, 0.72), stroke);
         }},
        {QStringLiteral("doc.on.clipboard"),
         [](QPainter& p, const QPen& pen, double) {
             QPainterPath body;
             body.addRoundedRect(QRectF(0.18, 0.16, 0.64, 0.78), 0.12, 0.12);
             strokePath(p, pen, body);
             QPainterPath clip;
             // Spans 0.06 to 0.23, so it straddles the body's top edge at 0.16 and hides the
             // outline behind it.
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
             // Ends at 0.4, shorter than the two lines above, to leave room for the check mark
             // that starts at 0.52.
             strokePath(p, pen, polyline({u(0.08, 0.64), u(0.4, 0.64)}));
             strokePath(p, pen, polyline({u(0.52, 0.74), u(0.64, 0.86), u(0.92, 0.56)}));
         }},
        {QStringLiteral("checkmark"),
         [](QPainter& p, const QPen& pen, double) {
             strokePath(p, pen, polyline({u(0.16, 0.54), u(0.4, 0.78), u(0.86, 0.24)}));
         }},
        {QStringLiteral("checkmark.circle.fill"),
         [](QPainter& p, const QPen& pen, double) {
             fillPath(p, pen.color(), circle(0.46));
             // The mark is cut out of the disc, as the system's filled symbols are.
             p.setCompositionMode(QPainter::CompositionMode_Clear);
             // Clear mode ignores the pen's colour and wipes what lies under the stroke, including
             // anything drawn on the same target before the icon. These points match the mark in
             // checkmark.circle, so the two symbols change together.
             strokePath(p, pen, polyline({u(0.3, 0.52), u(0.45, 0.66), u(0.71, 0.36)}));
             p.setCompositionMode(QPainter::CompositionMode_SourceOver);
         }},
        {QStringLiteral("folder.fill"),
         [](QPainter& p, const QPen& pen, double) {
             QPainterPath tab;
             // The tab reaches down to 0.36 while the body starts at 0.26, so the body covers the
             // tab's lower rounded corners.
             tab.addRoundedRect(QRectF(0.04, 0.16, 0.4, 0.2), 0.06, 0.06);
             fillPath(p, pen.color(), tab);
             QPainterPath body;
             body.addRoundedRect(QRectF(0.04, 0.26, 0.92, 0.62), 0.08, 0.08);
             fillPath(p, pen.color(), body);
         }},
        {QStringLiteral("wifi"),
         [](QPainter& p, const QPen& pen, double stroke) {
             for (double r : {0.2, 0.42}) {
                 QPainterPath arc;
                 // Moves to the arc's start first; arcTo() alone would draw a line there from the
                 // path's origin. Angles run counter-clockwise from the right, so 45 plus 90 is
                 // the quarter that faces up.
                 arc.arcMoveTo(QRectF(0.5 - r, 0.8 - r, 2 * r, 2 * r), 45);
                 arc.arcTo(QRectF(0.5 - r, 0.8 - r, 2 * r, 2 * r), 45, 90);
                 strokePath(p, pen, arc);
             }
             p.setPen(Qt::NoPen);
             p.setBrush(pen.color());
             // Sits at the common centre of both arcs, with a radius of one full stroke.
             p.drawEllipse(u(0.5, 0.8), stroke, stroke);
         }},
        {QStringLiteral("battery.75"),
         [](QPainter& p, const QPen& pen, double stroke) {
             QPainterPath shell;
             shell.addRoundedRect(QRectF(0.04, 0.28, 0.8, 0.44), 0.1, 0.1);
             strokePath(p, pen, shell);
             QPainterPath level;
             // Half a stroke of this inset is the shell's own line and the other 0.9 is the gap.
             // At normal weight it comes to about 0.127, which leaves an inner width of about
             // 0.547, and the level takes three quarters of that, about 0.41.
             const double inset = stroke * 1.4;
             level.addRoundedRect(QRectF(0.04 + inset, 0.28 + inset, (0.8 - 2 * inset) * 0.75, 0.44 - 2 * inset),
                                  0.04, 0.04);
             fillPath(p, pen.color(), level);
             QPainterPath cap;
             // Starts at 0.88 because the shell's line reaches about 0.885 at normal weight, so
             // the two touch.
             cap.addRoundedRect(QRectF(0.88, 0.42, 0.07, 0.16), 0.03, 0.03);
             fillPath(p, pen.color(), cap);
         }},
        {QStringLiteral("bold"),
         [](QPainter& p, const QPen& pen, double) { letter(p, pen.color(), QStringLiteral("B"), QFont::Bold, false); }},
        {QStringLiteral("italic"),
         [](QPainter& p, const QPen& pen, double) { letter(p, pen.color(), QStringLiteral("I"), QFont::Medium, true); }},
        {QStringLiteral("link"),
         [](QPainter& p, const QPen& pen, double) {
             p.save();
             // With the origin moved to the centre, the rotation turns the symbol in place; the
             // negative angle makes it rise to the right.
             p.translate(0.5, 0.5);
             p.rotate(-45);
             // The loops span -0.36 to 0.04 and -0.04 to 0.36, so they overlap by 0.08 around the
             // centre. Their corner radius is half their height, which gives fully round ends.
             for (double x : {-0.36, -0.04}) {
                 QPainterPath loop;
                 loop.addRoundedRect(QRectF(x, -0.12, 0.4, 0.24), 0.12, 0.12);
                 strokePath(p, pen, loop);
             }
             p.restore();
         }},
        {QStringLiteral("list.bullet"),
         [](QPainter& p, const QPen& pen, double stroke) {
             for (double y : {0.22, 0.5, 0.78}) {
                 // Set again for each row, because strokePath() below leaves its own pen and an
                 // empty brush behind.
                 p.setPen(Qt::NoPen);
                 p.setBrush(pen.color());
                 p.drawEllipse(u(0.14, y), stroke * 0.8, stroke * 0.8);
                 strokePath(p, pen, polyline({u(0.34, y), u(0.92, y)}));
             }
         }},
        {QStringLiteral("face.smiling"),
         [](QPainter& p, const QPen& pen, double stroke) {
             strokePath(p, pen, circle(0.44));
             p.setPen(Qt::NoPen);
             p.setBrush(pen.color());
             // The eyes are taller than they are wide, and both measures follow the stroke, so
             // they gain weight along with the ring.
             p.drawEllipse(u(0.36, 0.4), stroke * 0.6, stroke * 0.8);
             p.drawEllipse(u(0.64, 0.4), stroke * 0.6, stroke * 0.8);
             QPainterPath smile;
             smile.arcMoveTo(QRectF(0.3, 0.36, 0.4, 0.32), 200);
             // Runs counter-clockwise from 200 to 340 degrees, which passes the bottom at 270 and
             // so curves upward at both ends.
             smile.arcTo(QRectF(0.3, 0.36, 0.4, 0.32), 200, 140);
             strokePath(p, pen, smile);
         }},
        {QStringLiteral("paperplane.fill"),
         [](QPainter& p, const QPen& pen, double) {
             QPainterPath plane;
             plane.moveTo(u(0.06, 0.46));
             plane.lineTo(u(0.94, 0.1));
             plane.lineTo(u(0.6, 0.92));
             // This point lies inside the triangle of the other three and cuts the notch into the
             // plane's tail.
             plane.lineTo(u(0.46, 0.56));
             plane.closeSubpath();
             fillPath(p, pen.color(), plane);
         }},
        {QStringLiteral("checkmark.circle"),
         [](QPainter& p, const QPen& pen, double) {
             strokePath(p, pen, circle(0.44));
             strokePath(p, pen, polyline({u(0.3, 0.52), u(0.45, 0.66), u(0.71, 0.36)}));
         }},
        {QStringLiteral("questionmark.circle"),
         [](QPainter& p, const QPen& pen, double stroke) {
             strokePath(p, pen, circle(0.44));
             QPainterPath hook;
             hook.moveTo(u(0.36, 0.38));
             hook.cubicTo(u(0.36, 0.22), u(0.64, 0.22), u(0.64, 0.38));
             // Leaves the first curve straight down, the direction in which that one arrives, so
             // the bend has no corner where they join. It ends at x = 0.5, right above the dot.
             hook.cubicTo(u(0.64, 0.48), u(0.5, 0.5), u(0.5, 0.6));
             strokePath(p, pen, hook);
             dot(p, pen, u(0.5, 0.74), stroke);
         }},
        {QStringLiteral("eject"),
         [](QPainter& p, const QPen& pen, double) {
             QPainterPath roof;
             roof.moveTo(u(0.5, 0.14));
             roof.lineTo(u(0.86, 0.56));
             roof.lineTo(u(0.14, 0.56));
             roof.closeSubpath();
             strokePath(p, pen, roof);
             strokePath(p, pen, polyline({u(0.14, 0.8), u(0.86, 0.8)}));
         }},
        {QStringLiteral("hand.tap"),
         [](QPainter& p, const QPen& pen, double) {
             // A finger pressing down, with the ripples of the tap above it.
             QPainterPath finger;
             finger.moveTo(u(0.4, 0.96));
             finger.lineTo(u(0.4, 0.42));
             finger.cubicTo(u(0.4, 0.32), u(0.56, 0.32), u(0.56, 0.42));
             finger.lineTo(u(0.56, 0.62));
             finger.lineTo(u(0.76, 0.66));
             finger.cubicTo(u(0.84, 0.68), u(0.86, 0.74), u(0.84, 0.8));
             finger.lineTo(u(0.78, 0.96));
             // The path stays open, so no line joins the two ends of the hand at y = 0.96.
             strokePath(p, pen, finger);
             QPainterPath ripple;
             // The arc is centred on x = 0.48, the middle of a finger whose sides are at 0.4 and
             // 0.56. From 20 to 160 degrees it covers the part above the fingertip.
             ripple.arcMoveTo(QRectF(0.28, 0.1, 0.4, 0.4), 20);
             ripple.arcTo(QRectF(0.28, 0.1, 0.4, 0.4), 20, 140);
             strokePath(p, pen, ripple);
         }},
        {QStringLiteral("keyboard"),
         [](QPainter& p, const QPen& pen, double stroke) {
             QPainterPath body;
             body.addRoundedRect(QRectF(0.06, 0.22, 0.88, 0.56), 0.1, 0.1);
             strokePath(p, pen, body);
             p.setPen(Qt::NoPen);
             p.setBrush(pen.color());
             // At normal weight the radius is about 0.05, so keys set 0.14 apart across and 0.12
             // apart down do not touch.
             const double r = stroke * 0.55;
             for (double y : {0.38, 0.5})
                 for (double x : {0.22, 0.36, 0.5, 0.64, 0.78})
                     p.drawEllipse(u(x, y), r, r);
             strokePath(p, pen, polyline({u(0.32, 0.64), u(0.68, 0.64)}));
         }},
        {QStringLiteral("arrow.clockwise"),
         [](QPainter& p, const QPen& pen, double) {
             QPainterPath arc;
             arc.arcMoveTo(QRectF(0.12, 0.12, 0.76, 0.76), 70);
             // Goes counter-clockwise from 70 to 370 degrees and leaves a gap of 60 at the upper
             // right.
             arc.arcTo(QRectF(0.12, 0.12, 0.76, 0.76), 70, 300);
             strokePath(p, pen, arc);
             // The middle point lies close to the arc's start at about 0.63, 0.14 and points
             // right, so the arrow reads as turning clockwise.
             strokePath(p, pen, polyline({u(0.46, 0.04), u(0.64, 0.14), u(0.5, 0.3)}));
         }},
        {QStringLiteral("macwindow"),
         [](QPainter& p, const QPen& pen, double) {
             QPainterPath frame;
             frame.addRoundedRect(QRectF(0.06, 0.16, 0.88, 0.68), 0.1, 0.1);
             strokePath(p, pen, frame);
             // Ends on the frame's left and right edges, 0.06 and 0.94, so it joins them without a
             // gap.
             strokePath(p, pen, polyline({u(0.06, 0.36), u(0.94, 0.36)}));
         }},
        {QStringLiteral("accessibility"),
         [](QPainter& p, const QPen& pen, double stroke) {
             p.setPen(Qt::NoPen);
             p.setBrush(pen.color());
             p.drawEllipse(u(0.5, 0.16), stroke * 1.1, stroke * 1.1);
             // The arms, the trunk and the legs are separate lines that meet at shared points,
             // 0.5, 0.4 and 0.5, 0.6; moving one of these means changing two lines.
             strokePath(p, pen, polyline({u(0.16, 0.34), u(0.5, 0.4), u(0.84, 0.34)}));
             strokePath(p, pen, polyline({u(0.5, 0.4), u(0.5, 0.6)}));
             strokePath(p, pen, polyline({u(0.3, 0.92), u(0.5, 0.6), u(0.7, 0.92)}));
         }},
    };
    return table;
}

} // namespace

bool knows(const QString& name)
{
    // The match is exact, including case. Asking here first tells a caller whether paint() would
    // draw anything.
    return drawings().count(name) > 0;
}

double side(double pointSize)
{
    // The square is slightly larger than the point size: 20 gives 21.
    return pointSize * 1.05;
}

void paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& color, double pointSize,
           QFont::Weight weight)
{
    const auto it = drawings().find(name);
    // An unknown name draws nothing and reports nothing.
    if (it == drawings().end())
        return;
    // A box smaller than the natural size shrinks the drawing, while a larger one does not enlarge
    // it. The shorter side counts, so the drawing stays square.
    const double s = std::min({side(pointSize), box.width(), box.height()});
    // Taken from the point size and not from the fitted side, so a drawing shrunk by its box keeps
    // its line thickness. Size 13 gives 1.235, or 1.625 from DemiBold up.
    const double stroke = pointSize * (weight >= QFont::DemiBold ? 0.125 : 0.095);

    // Drawings change the transform, pen, brush and even the composition mode; the matching
    // restore() hands the painter back as it came.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Must come before the scale, because the offset is in the caller's units. It puts the
    // square's corner where its centre matches the box's.
    painter.translate(box.center().x() - s / 2, box.center().y() - s / 2);
    painter.scale(s, s);
    // The painter's scale also multiplies the pen's width, so it is divided out here: 1.235 /
    // 13.65 is about 0.09 in the unit square and comes out as 1.235 again on the target.
    QPen pen(color, stroke / s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    it->second(painter, pen, stroke / s);
    painter.restore();
}

} // namespace mendra::SymbolPainter
