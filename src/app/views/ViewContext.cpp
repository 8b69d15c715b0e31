/*
 * Holds what the views of an engine share, as a child object of that engine, so it is found
 * through the engine and dies with it. Changes to the preference store or the keyboard are passed
 * on as signals, upon which views read the values again.
 */
#include "views/ViewContext.h"

#include "drawing/BrandMark.h"
#include "fix/Settings.h"
#include "support/MemoryPreferenceStore.h"
#include "triggers/ShortcutStore.h"

#include <QQmlEngine>

namespace mendra {

ViewContext::ViewContext(QQmlEngine& engine, std::optional<QString> resourceFolder, LogSink& sink)
    : QObject(&engine), resourceFolder_(std::move(resourceFolder)), sink_(&sink)
{
}

ViewContext& ViewContext::attach(QQmlEngine& engine, std::optional<QString> resourceFolder, LogSink& sink)
{
    // An earlier context is deleted first, so of() finds just one; references to the old one are
    // no longer valid.
    delete of(&engine);
    return *new ViewContext(engine, std::move(resourceFolder), sink);
}

ViewContext* ViewContext::of(const QQmlEngine* engine)
{
    return engine ? engine->findChild<ViewContext*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

const QIcon& ViewContext::brandMark()
{
    if (!brandMark_)
        brandMark_ = BrandMark::menuBarImage(resourceFolder_, Logger(*sink_, LogCategory::brand));
    return *brandMark_;
}

// The store is not owned and must outlive its use here. The old store's connection is cut before
// the new one is made, and keysChanged is sent even for null, since the keys may now read
// differently.
void ViewContext::setPreferences(const PreferenceStore* store)
{
    if (store == preferences_)
        return;
    disconnect(preferencesWatch_);
    preferences_ = store;
    if (store)
        preferencesWatch_ = connect(store, &PreferenceStore::changed, this, [this](const QString& key) {
            // The stored trigger choice, its key and gesture, and the fix shortcut.
            const QString shortcut = ShortcutStore::key(ShortcutRegistry::Name::fixSelection);
            if (key == MendraSettings::tapTriggerKey || key == MendraSettings::triggerKeyCodeKey
                || key == MendraSettings::triggerModeKey || key == shortcut)
                emit keysChanged();
        });
    emit keysChanged();
}

void ViewContext::setKeyboard(std::function<Keyboard()> keyboard)
{
    keyboard_ = std::move(keyboard);
    tellKeyboardChanged();
}

void ViewContext::tellKeyboardChanged()
{
    emit keyboardChanged();
    emit keysChanged();
}

const PreferenceStore& ViewContext::preferences() const
{
    // Shared by the contexts that have no store, and static so that the returned reference stays
    // valid.
    static const MemoryPreferenceStore none;
    return preferences_ ? *preferences_ : none;
}

} // namespace mendra
