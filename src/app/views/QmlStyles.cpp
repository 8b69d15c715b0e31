/*
 * Turns the C++ descriptions of buttons, keycaps, the switch and the sheet into maps that views
 * read by key. A view passes a plain string, which a helper below matches to a style or size; the
 * style's numbers are then copied and its colours go through brandColor. Nothing is kept between
 * calls, so a view that changes its style or selection has to ask again.
 */
#include "views/QmlStyles.h"

#include "drawing/Palette.h"
#include "shell/ControlStyles.h"
#include "shell/KeepHUDLayout.h"
#include "shell/Keycaps.h"

#include <QFont>

namespace mendra {

namespace {

// Translates to QFont's weights, so that a view can assign the number to font.weight directly. The
// return after the switch covers a value outside the enumerators.
int fontWeight(ControlStyles::Weight weight)
{
    switch (weight) {
    case ControlStyles::Weight::regular:
        return QFont::Normal;
    case ControlStyles::Weight::medium:
        return QFont::Medium;
    case ControlStyles::Weight::semibold:
        return QFont::DemiBold;
    }
    return QFont::Normal;
}

// Names match exactly, case included. `selected` counts for "chip" alone; the other styles ignore
// it.
std::optional<ControlStyles::Button> buttonStyle(const QString& style, bool selected)
{
    if (style == QLatin1String("primary"))
        return ControlStyles::primary();
    if (style == QLatin1String("quiet"))
        return ControlStyles::quiet();
    if (style == QLatin1String("text"))
        return ControlStyles::text();
    if (style == QLatin1String("chip"))
        return ControlStyles::chip(selected);
    if (style == QLatin1String("keep"))
        return KeepHUDLayout::keepButton();
    return std::nullopt;
}

// An unknown size falls back to medium, so keycap() fills its map for whatever string it gets,
// unlike button().
Keycaps::Size keycapSize(const QString& size)
{
    if (size == QLatin1String("small"))
        return Keycaps::Size::small;
    if (size == QLatin1String("large"))
        return Keycaps::Size::large;
    return Keycaps::Size::medium;
}

} // namespace

// An unknown style gives an empty map, whose entries a view reads as undefined. For a known style
// the ring's keys are present even without a ring, as a transparent colour and width 0, so a view
// can bind to them without a check.
QVariantMap QmlStyles::button(const QString& style, bool selected)
{
    const auto b = buttonStyle(style, selected);
    if (!b)
        return {};
    return {
        {QStringLiteral("fontSize"), b->fontSize},
        {QStringLiteral("weight"), fontWeight(b->weight)},
        {QStringLiteral("text"), brandColor(b->text)},
        {QStringLiteral("hPadding"), b->hPadding},
        {QStringLiteral("vPadding"), b->vPadding},
        {QStringLiteral("minHeight"), b->minHeight},
        {QStringLiteral("capsule"), b->capsule},
        {QStringLiteral("face"), brandColor(b->face)},
        {QStringLiteral("pressedFace"), brandColor(b->pressedFace)},
        {QStringLiteral("ring"), b->ring ? brandColor(*b->ring, b->ringOpacity) : QColor(Qt::transparent)},
        {QStringLiteral("ringWidth"), b->ring ? b->ringWidth : 0.0},
        {QStringLiteral("pressedOpacity"), b->pressedOpacity},
        {QStringLiteral("disabledOpacity"), b->disabledOpacity},
    };
}

QVariantMap QmlStyles::keycap(const QString& size)
{
    const Keycaps::Metrics m = Keycaps::metrics(keycapSize(size));
    return {
        {QStringLiteral("fontSize"), m.fontSize},     {QStringLiteral("minWidth"), m.minWidth},
        {QStringLiteral("minHeight"), m.minHeight},   {QStringLiteral("hPadding"), m.hPadding},
        {QStringLiteral("cornerRadius"), m.cornerRadius}, {QStringLiteral("depth"), m.depth},
        {QStringLiteral("spacing"), m.spacing},
    };
}

QVariantMap QmlStyles::miniSwitch()
{
    const ControlStyles::Switch s = ControlStyles::miniSwitch();
    return {
        {QStringLiteral("width"), s.width},       {QStringLiteral("height"), s.height},
        {QStringLiteral("knob"), s.knob},         {QStringLiteral("inset"), s.inset},
        {QStringLiteral("onTrack"), brandColor(s.onTrack)}, {QStringLiteral("offTrack"), brandColor(s.offTrack)},
        {QStringLiteral("knobColour"), brandColor(s.knobColour)},
    };
}

// The shadow's opacity is folded into its colour, so the map has no separate key for it.
QVariantMap QmlStyles::sheet(double radius)
{
    const ControlStyles::Surface s = ControlStyles::sheet(radius);
    return {
        {QStringLiteral("radius"), s.radius},
        {QStringLiteral("line"), brandColor(s.line)},
        {QStringLiteral("lineWidth"), s.lineWidth},
        {QStringLiteral("shadow"), brandColor(s.shadow, s.shadowOpacity)},
        {QStringLiteral("shadowBlur"), s.shadowBlur},
        {QStringLiteral("shadowOffsetY"), s.shadowOffsetY},
    };
}

} // namespace mendra
