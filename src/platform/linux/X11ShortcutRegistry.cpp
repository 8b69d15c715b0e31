/*
 * Maps shortcut names to key combinations and registers their handlers with one X11HotKeys object,
 * opened at the first registration and reused after that. `registered_` holds only the
 * combinations that were really added, which is what removeHandler() goes by. Failures are logged
 * and leave the name unregistered.
 */
#include "X11ShortcutRegistry.h"

#include "X11HotKeys.h"

namespace mendra {

X11ShortcutRegistry::X11ShortcutRegistry(std::function<std::optional<HotkeyCombo>()> recorded, Logger log)
    : recorded_(std::move(recorded)), log_(log)
{
}

X11ShortcutRegistry::~X11ShortcutRegistry() = default;

std::optional<HotkeyCombo> X11ShortcutRegistry::shortcut(Name name) const
{
    switch (name) {
    case Name::fixSelection:
        // An empty `recorded_` is tested first, since calling an empty std::function throws.
        if (const auto recorded = recorded_ ? recorded_() : std::nullopt)
            return recorded;
        return HotkeyCombo::primary();
    case Name::boxProbe:
        return boxProbeDefault;
    }
    return std::nullopt;
}

void X11ShortcutRegistry::onKeyDown(Name name, std::function<void()> handler)
{
    // The old registration goes first, so a repeated call replaces the handler. If the new one
    // then fails, the name is left with none.
    removeHandler(name);
    const auto combo = shortcut(name);
    if (!combo)
        return;
    if (!hotKeys_) {
        QString whyNot;
        hotKeys_ = X11HotKeys::open(&whyNot);
        if (!hotKeys_) {
            log_.error(QStringLiteral("shortcut: cannot register %1: %2").arg(combo->symbols(), whyNot));
            return;
        }
    }
    const HotkeyAvailability result = hotKeys_->add(*combo, std::move(handler));
    if (result != HotkeyAvailability::free) {
        log_.error(QStringLiteral("shortcut: %1 could not be registered").arg(combo->symbols()));
        return;
    }
    registered_.insert(name, *combo);
}

void X11ShortcutRegistry::removeHandler(Name name)
{
    const auto it = registered_.find(name);
    if (it == registered_.end())
        return;
    // Removes the combination stored at registration, not the one shortcut() gives now, which may
    // differ once the user has recorded another.
    if (hotKeys_)
        hotKeys_->remove(*it);
    registered_.erase(it);
}

} // namespace mendra
