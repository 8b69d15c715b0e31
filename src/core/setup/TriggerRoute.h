#pragma once

namespace mendra {

// Where a fired trigger goes while setup may be listening for it.
enum class TriggerRoute {
    passThrough, // fixing is paused: the trigger is ignored
    lightKeycap, // setup shows its shortcut step: the trigger counts as a working press, no fix runs
    fix,
};

namespace TriggerRoutes {

constexpr TriggerRoute route(bool paused, bool setupListening)
{
    if (paused)
        return TriggerRoute::passThrough;
    return setupListening ? TriggerRoute::lightKeycap : TriggerRoute::fix;
}

} // namespace TriggerRoutes

namespace TriggerInstall {

// Key triggers may watch the keyboard exactly while the program is trusted.
constexpr bool mayCreateTaps(bool trusted)
{
    return trusted;
}

} // namespace TriggerInstall
} // namespace mendra
