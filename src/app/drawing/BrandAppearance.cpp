/*
 * Builds a Qt palette from the brand's colours and sets it on the application, so controls that
 * take their colours from the application palette match the rest.
 */
#include "drawing/BrandAppearance.h"

#include "drawing/Palette.h"

#include <QGuiApplication>

namespace mendra::BrandAppearance {

QPalette palette()
{
    QPalette p(Palette::ink(), Palette::paper());
    // setColor without a colour group covers active, inactive and disabled alike, so disabled text
    // gets the same ink as enabled text.
    p.setColor(QPalette::Base, Palette::sheet());
    p.setColor(QPalette::AlternateBase, Palette::paper());
    p.setColor(QPalette::Text, Palette::ink());
    p.setColor(QPalette::WindowText, Palette::ink());
    p.setColor(QPalette::ButtonText, Palette::ink());
    p.setColor(QPalette::Button, Palette::sheet());
    p.setColor(QPalette::Highlight, Palette::selection());
    p.setColor(QPalette::HighlightedText, Palette::ink());
    p.setColor(QPalette::Link, Palette::link());
    p.setColor(QPalette::PlaceholderText, Palette::inkSoft());
    p.setColor(QPalette::ToolTipBase, Palette::sheet());
    p.setColor(QPalette::ToolTipText, Palette::ink());
    return p;
}

void apply(QGuiApplication& app)
{
    app.setPalette(palette());
}

} // namespace mendra::BrandAppearance
