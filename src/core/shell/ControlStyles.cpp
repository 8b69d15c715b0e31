#include "shell/ControlStyles.h"

namespace mendra::ControlStyles {

Button primary()
{
    return {.fontSize = 13, .weight = Weight::medium, .text = BrandColor::onAccent, .hPadding = 20, .minHeight = 36,
            .capsule = true, .face = BrandColor::accent, .pressedFace = BrandColor::accentHover,
            .disabledOpacity = 0.5};
}

Button quiet()
{
    return {.fontSize = 13, .weight = Weight::medium, .text = BrandColor::ink, .hPadding = 16, .minHeight = 32,
            .capsule = true, .face = BrandColor::sheet, .pressedFace = BrandColor::paperDeep,
            .ring = BrandColor::fieldLine, .ringOpacity = 0.6, .ringWidth = 1};
}

Button text()
{
    return {.fontSize = 13, .weight = Weight::medium, .text = BrandColor::inkSoft, .pressedOpacity = 0.6};
}

Button chip(bool selected)
{
    return {.fontSize = 11, .weight = Weight::semibold, .text = selected ? BrandColor::ink : BrandColor::inkSoft,
            .hPadding = 9, .vPadding = 3, .capsule = true, .face = BrandColor::sheet, .pressedFace = BrandColor::sheet,
            .ring = selected ? BrandColor::ink : BrandColor::line, .ringWidth = 1, .pressedOpacity = 0.7};
}

Switch miniSwitch()
{
    return {};
}

Surface sheet(double radius, quint32 fill)
{
    return {.radius = radius, .fill = fill};
}

} // namespace mendra::ControlStyles
