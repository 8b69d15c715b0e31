#pragma once
#include "support/Logger.h"

#include <QString>

#include <optional>

class QQmlEngine;

namespace mendra {
class FontRegistry;
class ViewContext;
}

// What every program that shows views sets up, in this order.
namespace mendra::UiEnvironment {

// Before the application object: Qt Quick draws with its software renderer, so panels look the same on every
// machine, with or without a GPU, and headless renders are exact.
void useSoftwareRenderer();

// After it: the light palette, the fonts of `resourceFolder` (through `fonts`, which keeps what it registered),
// and the engine's view context, which it answers.
ViewContext& prepare(QQmlEngine& engine, const std::optional<QString>& resourceFolder, FontRegistry& fonts, LogSink& sink);

} // namespace mendra::UiEnvironment
