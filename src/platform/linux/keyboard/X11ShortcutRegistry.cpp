/*
 * Keeps the stored shortcuts, the handlers and the actual key grabs in step. Setting a handler or
 * a change in the preferences leads to apply, which regrabs as needed; recording grabs first and
 * writes the preference last. A name enters registered_ only after its grab succeeded, so an entry
 * there implies that hotKeys_ exists, and several calls rely on this. A name without a handler has
 * no lasting grab.
 */
#include "keyboard/X11ShortcutRegistry.h"

#include "keyboard/X11HotKeys.h"

#include "triggers/ShortcutStore.h"

namespace mendra {

namespace {
constexpr ShortcutRegistry::Name allNames[] = {ShortcutRegistry::Name::fixSelection, ShortcutRegistry::Name::boxProbe};
} // namespace

X11ShortcutRegistry::X11ShortcutRegistry(PreferenceStore& defaults, Logger log, QObject* parent)
    : QObject(parent), defaults_(defaults), log_(log)
{
    connect(&defaults_, &PreferenceStore::changed, this, &X11ShortcutRegistry::follow);
}

X11ShortcutRegistry::~X11ShortcutRegistry() = default;

std::optional<HotkeyCombo> X11ShortcutRegistry::shortcut(Name name) const
{
    return ShortcutStore::current(defaults_, name, defaultShortcut(name));
}

void X11ShortcutRegistry::onKeyDown(Name name, std::function<void()> handler)
{
    // The old grab was made with the old handler. If it stayed, apply would find the combination
    // unchanged and return, and the new handler would not be the one grabbed for.
    removeHandler(name);
    handlers_.insert(name, std::move(handler));
    apply(name);
}

void X11ShortcutRegistry::removeHandler(Name name)
{
    handlers_.remove(name);
    const auto it = registered_.find(name);
    if (it == registered_.end())
        return;
    if (hotKeys_)
        hotKeys_->remove(*it);
    registered_.erase(it);
}

HotkeyAvailability X11ShortcutRegistry::record(Name name, const std::optional<HotkeyCombo>& combo)
{
    if (combo && heldByOther(name, *combo))
        return HotkeyAvailability::takenByApp;
    const auto handler = handlers_.constFind(name);
    const auto had = registered_.constFind(name);
    // Recording the combination already held skips the grab and goes straight to the write;
    // clearing the shortcut counts as a change.
    const bool changes = !combo || had == registered_.constEnd() || *had != *combo;
    if (handler != handlers_.constEnd() && changes) {
        // The new shortcut is grabbed before the old one goes, so a refusal leaves the old one working.
        if (combo) {
            if (!open(*combo))
                return HotkeyAvailability::unknown;
            const HotkeyAvailability grabbed = hotKeys_->add(*combo, *handler);
            // Leaving here keeps both the old grab and the stored preference as they were.
            if (grabbed != HotkeyAvailability::free)
                return grabbed;
        }
        if (had != registered_.constEnd()) {
            // No null check is needed even when combo is empty and open was not called: the entry
            // in registered_ shows that hotKeys_ exists.
            hotKeys_->remove(*had);
            registered_.remove(name);
        }
        if (combo)
            registered_.insert(name, *combo);
    } else if (combo && handler == handlers_.constEnd()) {
        // Nothing to answer yet: only make sure nobody else holds it.
        const HotkeyAvailability trial = tryGrab(*combo).availability;
        if (trial != HotkeyAvailability::free)
            return trial;
    }
    // The write comes after registered_ is up to date, so if it comes back through follow, apply
    // finds the wanted combination in place and does nothing.
    ShortcutStore::write(defaults_, name, combo);
    return HotkeyAvailability::free;
}

void X11ShortcutRegistry::apply(Name name)
{
    const auto handler = handlers_.constFind(name);
    if (handler == handlers_.constEnd())
        return;
    const std::optional<HotkeyCombo> wanted = shortcut(name);
    const auto had = registered_.constFind(name);
    if (had != registered_.constEnd()) {
        // An empty wanted value never equals a held one, so a cleared shortcut falls through and
        // loses its grab. Here, unlike in record, the old grab goes before the new one is tried.
        if (wanted == *had)
            return;
        hotKeys_->remove(*had);
        registered_.remove(name);
    }
    if (!wanted || !open(*wanted))
        return;
    if (heldByOther(name, *wanted)) {
        log_.error(QStringLiteral("shortcut: %1 is already one of ours").arg(wanted->symbols()));
        return;
    }
    if (hotKeys_->add(*wanted, *handler) != HotkeyAvailability::free) {
        log_.error(QStringLiteral("shortcut: %1 could not be registered").arg(wanted->symbols()));
        return;
    }
    registered_.insert(name, *wanted);
}

void X11ShortcutRegistry::follow(const QString& key)
{
    for (const Name name : allNames)
        if (key == ShortcutStore::key(name))
            apply(name);
}

bool X11ShortcutRegistry::open(const HotkeyCombo& combo)
{
    // The connection is opened at first need and then kept; after a failure the next call tries
    // again.
    if (hotKeys_)
        return true;
    QString whyNot;
    hotKeys_ = X11HotKeys::open(&whyNot);
    if (!hotKeys_)
        log_.error(QStringLiteral("shortcut: cannot register %1: %2").arg(combo.symbols(), whyNot));
    return bool(hotKeys_);
}

bool X11ShortcutRegistry::heldByOther(Name name, const HotkeyCombo& combo) const
{
    // Registered grabs are what counts: a shortcut stored for another name but not grabbed does
    // not block this one.
    for (auto it = registered_.cbegin(); it != registered_.cend(); ++it)
        if (it.key() != name && it.value() == combo)
            return true;
    return false;
}

} // namespace mendra
