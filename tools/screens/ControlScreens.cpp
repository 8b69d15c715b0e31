/*
 * Fills the catalog group "controls" with small QML snippets, one entry for each look of a button,
 * chip, keycap, switch or sheet. Most are plain text passed to addQml. The trigger caps also
 * depend on the keyboard in the engine's view context, so they are added as functions that set a
 * keyboard, draw and then clear it again. Nothing is drawn while the entries are being added by
 * onKeyboard; the drawing waits until its function is called with an engine.
 */
#include "ScreenCatalog.h"

#include "drawing/Palette.h"
#include "views/ViewContext.h"

namespace mendra::screens {

namespace {

// Draws with the view context's keyboard set to `keyboard`, as the trigger caps read it.
std::function<ViewSnapshot::Snapshot(QQmlEngine&)> onKeyboard(ViewContext::Keyboard keyboard, QString qml)
{
    // The keyboard and the text are captured by value, because the function is called after
    // onKeyboard has returned and its parameters are gone.
    return [keyboard, qml](QQmlEngine& engine) {
        ViewContext* context = ViewContext::of(&engine);
        // Without a view context the snippet is still drawn, just with no keyboard set for it.
        if (context)
            context->setKeyboard([keyboard] { return keyboard; });
        auto snapshot = ViewSnapshot::renderQml(engine, qml, {}, 16, Palette::paper());
        // The engine belongs to the caller, so a keyboard left in its context would carry over to
        // whatever is drawn with it next. It must be cleared only after the snapshot is taken.
        if (context)
            context->setKeyboard({});
        return snapshot;
    };
}

} // namespace

void addControls(Catalog& c)
{
    const QString g = QStringLiteral("controls");
    const char* buttons[][2] = {{"primary", "PrimaryButton"}, {"quiet", "QuietButton"}, {"text", "TextButton"}};
    // Each pair gives three entries: "quiet" and QuietButton make quiet-button,
    // quiet-button-pressed and quiet-button-disabled.
    for (const auto& [name, type] : buttons) {
        const QString n = QString::fromLatin1(name);
        const QString t = QString::fromLatin1(type);
        c.addQml(g, n + "-button", t + " { text: \"Fix it\" }");
        c.addQml(g, n + "-button-pressed", t + " { text: \"Fix it\"; down: true }");
        c.addQml(g, n + "-button-disabled", t + " { text: \"Fix it\"; enabled: false }");
    }
    c.addQml(g, "chip", "ChipButton { text: \"Grammar\" }");
    c.addQml(g, "chip-pressed", "ChipButton { text: \"Grammar\"; down: true }");
    c.addQml(g, "chip-selected", "ChipButton { text: \"Grammar\"; selected: true }");
    c.addQml(g, "chip-selected-pressed", "ChipButton { text: \"Grammar\"; selected: true; down: true }");
    c.addQml(g, "chip-row",
             "Row { spacing: 6; ChipButton { text: \"Auto\"; selected: true } ChipButton { text: \"English\" } "
             "ChipButton { text: \"Deutsch\" } ChipButton { text: \"Fran\u00E7ais\" } }");

    // The size goes into both the entry name and the QML, so "small" gives keycaps-small and
    // keycaps-small-pressed.
    for (const char* size : {"small", "medium", "large"}) {
        const QString s = QString::fromLatin1(size);
        c.addQml(g, "keycaps-" + s,
                 "Keycaps { size: \"" + s + "\"; caps: [\"Ctrl\", \"Alt\", \"G\"]; label: \"Ctrl+Alt+G\" }");
        c.addQml(g, "keycaps-" + s + "-pressed",
                 "Keycaps { size: \"" + s + "\"; caps: [\"Ctrl\", \"Alt\", \"G\"]; pressed: 2 }");
    }
    c.addQml(g, "keycaps-sheet-face",
             "Keycaps { caps: [\"\u2303\", \"\u2325\", \"G\"]; face: BrandPalette.sheet; pressed: 7 }");

    // Three boards that differ in one thing at a time: pc and iso in the family, iso and apple in
    // the kind.
    const ViewContext::Keyboard pc{KeyboardFamily::ansi, KeyboardKind::other};
    const ViewContext::Keyboard iso{KeyboardFamily::iso, KeyboardKind::other};
    const ViewContext::Keyboard apple{KeyboardFamily::iso, KeyboardKind::apple};
    c.add(g, "trigger-section-ansi", onKeyboard(pc, "TriggerCaps { tap: \"section\" }"));
    c.add(g, "trigger-section-iso", onKeyboard(iso, "TriggerCaps { tap: \"section\" }"));
    // An ISO board (pc105) with a German layout: the key left of 1 types "^", and is named so.
    const ViewContext::Keyboard german{KeyboardLayout(KeyboardFamily::iso, QStringLiteral("^")), KeyboardKind::other};
    c.add(g, "trigger-section-iso-de", onKeyboard(german, "TriggerCaps { tap: \"section\" }"));
    c.add(g, "trigger-option", onKeyboard(pc, "TriggerCaps { tap: \"option\" }"));
    c.add(g, "trigger-option-apple", onKeyboard(apple, "TriggerCaps { tap: \"option\" }"));
    c.add(g, "trigger-command", onKeyboard(pc, "TriggerCaps { tap: \"command\" }"));
    // Sets the shortcut to null explicitly; the entries that leave it out draw with the default of
    // TriggerCaps.
    c.add(g, "trigger-off-no-shortcut", onKeyboard(pc, "TriggerCaps { tap: \"off\"; shortcut: null }"));
    // The parentheses are needed: after a property's colon, QML would read a bare brace as a block
    // of statements and not as an object.
    c.add(g, "trigger-off-shortcut",
          onKeyboard(pc, "TriggerCaps { tap: \"off\"; shortcut: ({key: 5, modifiers: 0x1800}) }"));
    c.add(g, "trigger-key", onKeyboard(pc, "TriggerCaps { tap: \"key\"; size: \"large\" }"));
    c.add(g, "trigger-key-small", onKeyboard(apple, "TriggerCaps { tap: \"key\"; size: \"small\" }"));

    c.addQml(g, "mini-switch-on", "MiniSwitch { on: true }");
    c.addQml(g, "mini-switch-off", "MiniSwitch { on: false }");

    // Shared by the three sheets below, so they differ only in radius and fill. It is pasted
    // inside the braces of SheetSurface, so its own braces must balance.
    const QString content = QStringLiteral(
        "Column { x: 24; y: 24; spacing: 8; Eyebrow { text: \"This week\" } "
        "Headline { plain: \"Twelve \"; italic: \"fixes.\" } "
        "Row { spacing: 8; PrimaryButton { text: \"Open Home\" } QuietButton { text: \"Not now\" } } }");
    c.addQml(g, "sheet-radius-20", "SheetSurface { width: 320; height: 168; radius: 20; " + content + " }");
    c.addQml(g, "sheet-radius-0", "SheetSurface { width: 320; height: 168; radius: 0; " + content + " }");
    c.addQml(g, "sheet-paper-fill",
             "SheetSurface { width: 320; height: 168; radius: 12; fill: BrandPalette.paperDeep; " + content + " }");
}

} // namespace mendra::screens
