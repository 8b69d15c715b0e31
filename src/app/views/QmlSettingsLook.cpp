/*
 * Copies the size structs of SettingsLook into maps whose keys views read by name. Each of the
 * three calls stands alone and builds a fresh map, so a view that needs several sizes can ask once
 * and keep the result. The sizes are compile-time constants, and no change signal is needed.
 */
#include "views/QmlSettingsLook.h"

#include "settings/SettingsLook.h"

namespace mendra {

QVariantMap QmlSettingsLook::form()
{
    // constexpr makes the build fail if the sizes ever come to depend on something known only at
    // run time. A field added to the struct reaches views only when it is also listed below, and a
    // misspelt key reads as undefined in QML without an error here.
    constexpr SettingsLook::Form f = SettingsLook::form();
    return {
        {QStringLiteral("width"), f.width},
        {QStringLiteral("margin"), f.margin},
        {QStringLiteral("sectionSpacing"), f.sectionSpacing},
        {QStringLiteral("cardRadius"), f.cardRadius},
        {QStringLiteral("rowPadding"), f.rowPadding},
        {QStringLiteral("rowHeight"), f.rowHeight},
        {QStringLiteral("rowSpacing"), f.rowSpacing},
        {QStringLiteral("headerSpacing"), f.headerSpacing},
        {QStringLiteral("footerSpacing"), f.footerSpacing},
        {QStringLiteral("labelSize"), f.labelSize},
        {QStringLiteral("footerSize"), f.footerSize},
        {QStringLiteral("noteSize"), f.noteSize},
        {QStringLiteral("pickerWidth"), f.pickerWidth},
        {QStringLiteral("controlHeight"), f.controlHeight},
    };
}

QVariantMap QmlSettingsLook::slider()
{
    constexpr SettingsLook::Slider s = SettingsLook::slider();
    return {
        {QStringLiteral("spacing"), s.spacing},
        {QStringLiteral("titleSize"), s.titleSize},
        {QStringLiteral("summarySize"), s.summarySize},
        {QStringLiteral("exampleSize"), s.exampleSize},
        {QStringLiteral("examplePadding"), s.examplePadding},
        {QStringLiteral("exampleRadius"), s.exampleRadius},
        {QStringLiteral("exampleSpacing"), s.exampleSpacing},
        {QStringLiteral("wordSpacing"), s.wordSpacing},
        {QStringLiteral("lineSpacing"), s.lineSpacing},
        {QStringLiteral("trackHeight"), s.trackHeight},
        {QStringLiteral("knob"), s.knob},
    };
}

QVariantMap QmlSettingsLook::editor()
{
    // `rowHeight` is the editor's own, apart from the form's key of the same name, and `spacing`
    // likewise from the slider's; views must keep the maps apart.
    constexpr SettingsLook::Editor e = SettingsLook::editor();
    return {
        {QStringLiteral("spacing"), e.spacing},
        {QStringLiteral("listHeight"), e.listHeight},
        {QStringLiteral("rowHeight"), e.rowHeight},
        {QStringLiteral("fieldHeight"), e.fieldHeight},
    };
}

} // namespace mendra
