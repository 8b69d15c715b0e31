#include "shell/ControlStyles.h"

namespace mendra::ControlStyles {

Button primary()
{
    Button b;
    b.fontSize = 13;
    b.weight = Weight::medium;
    b.text = BrandColor::onAccent;
    b.hPadding = 20;
    b.minHeight = 36;
    b.capsule = true;
    b.face = BrandColor::accent;
    b.pressedFace = BrandColor::accentHover;
    b.disabledOpacity = 0.5;
    return b;
}

Button quiet()
{
    Button b;
    b.fontSize = 13;
    b.weight = Weight::medium;
    b.text = BrandColor::ink;
    b.hPadding = 16;
    b.minHeight = 32;
    b.capsule = true;
    b.face = BrandColor::sheet;
    b.pressedFace = BrandColor::paperDeep;
    b.ring = BrandColor::fieldLine;
    b.ringOpacity = 0.6;
    b.ringWidth = 1;
    return b;
}

Button text()
{
    Button b;
    b.fontSize = 13;
    b.weight = Weight::medium;
    b.text = BrandColor::inkSoft;
    b.pressedOpacity = 0.6;
    return b;
}

Button chip(bool selected)
{
    Button b;
    b.fontSize = 11;
    b.weight = Weight::semibold;
    b.text = selected ? BrandColor::ink : BrandColor::inkSoft;
    b.hPadding = 9;
    b.vPadding = 3;
    b.capsule = true;
    b.face = BrandColor::sheet;
    b.pressedFace = BrandColor::sheet;
    b.ring = selected ? BrandColor::ink : BrandColor::line;
    b.ringWidth = 1;
    b.pressedOpacity = 0.7;
    return b;
}

Switch miniSwitch()
{
    return {};
}

Surface sheet(double radius, quint32 fill)
{
    Surface s;
    s.radius = radius;
    s.fill = fill;
    return s;
}

} // namespace mendra::ControlStyles
