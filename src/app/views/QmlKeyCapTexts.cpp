/*
 * Works out the key caps and their spoken label from the two inputs a view sets and from the
 * preferences and keyboard of the engine's view context. Input setters and the context's
 * keysChanged signal all lead to refresh(), which computes everything again. It does nothing until
 * componentComplete().
 */
#include "views/QmlKeyCapTexts.h"

#include "fix/Settings.h"
#include "shell/Keycaps.h"
#include "triggers/ShortcutStore.h"
#include "views/QmlValues.h"
#include "views/ViewContext.h"

#include <QQmlEngine>

namespace mendra {

void QmlKeyCapTexts::setTap(const QString& tap)
{
    if (tap == tap_)
        return;
    tap_ = tap;
    emit inputsChanged();
    refresh();
}

void QmlKeyCapTexts::setShortcut(const QVariant& shortcut)
{
    // Undefined stands for the stored shortcut and null for none, so validity is compared as well
    // as value; treating them as equal would leave the wrong caps.
    if (shortcut == shortcut_ && shortcut.isValid() == shortcut_.isValid())
        return;
    shortcut_ = shortcut;
    emit inputsChanged();
    refresh();
}

void QmlKeyCapTexts::componentComplete()
{
    complete_ = true;
    if (const ViewContext* context = ViewContext::of(qmlEngine(this)))
        keysWatch_ = connect(context, &ViewContext::keysChanged, this, &QmlKeyCapTexts::refresh);
    // Needed even without a context: the setters' earlier refreshes returned at once, so this one
    // gives the first caps.
    refresh();
}

void QmlKeyCapTexts::refresh()
{
    if (!complete_)
        return;
    const ViewContext* context = ViewContext::of(qmlEngine(this));
    const ViewContext::Keyboard keyboard = context ? context->keyboard() : ViewContext::Keyboard{};
    const PreferenceStore* store = context ? &context->preferences() : nullptr;
    const TriggerSpec stored = store ? MendraSettings::triggerSpec(*store) : TriggerSpec{};
    const auto fix = ShortcutRegistry::Name::fixSelection;
    // The null store is tested here because the other branch dereferences it. Without a store, an
    // undefined input goes through the same conversion as a given one.
    const std::optional<HotkeyCombo> shortcut = shortcut_.isValid() || !store
        ? QmlValues::shortcut(shortcut_)
        : ShortcutStore::current(*store, fix, ShortcutRegistry::defaultShortcut(fix));
    // An unknown trigger name counts as off.
    const TapTrigger trigger = TapTrigger::fromRaw(tap_).value_or(TapTrigger::off);
    const TriggerCaps::Caps caps = TriggerCaps::forTrigger(trigger, shortcut, stored, keyboard.layout, keyboard.kind);
    if (caps.caps == caps_ && caps.label == label_)
        return;
    // Both values are stored before the one signal, so a handler never reads new caps with an old
    // label.
    caps_ = caps.caps;
    label_ = caps.label;
    emit changed();
}

} // namespace mendra
