#pragma once
#include "support/Logger.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace mendra {

// Registers the type families of the application's resource folder (its Fonts/*.ttf) for this process, before
// anything is drawn. Without them every view falls back to the system font of the same size and weight.
class FontRegistry {
public:
    explicit FontRegistry(LogSink& sink) : logger_(sink, LogCategory::fonts) {}

    // The application's resource folder: "Resources" in the application directory (the folder above bin/), else
    // beside the executable. Looked up on every call.
    static std::optional<QString> resourceBundle();

    void registerBundled() { registerBundled(resourceBundle()); }
    // Registers every .ttf of <bundle>/Fonts. Does nothing once an earlier pass has registered a font.
    void registerBundled(const std::optional<QString>& bundle);

    // File names registered by this registry, sorted.
    const QStringList& registered() const { return registered_; }
    // One text per problem met: no folder, no font in it, or a font that failed.
    const QStringList& problems() const { return problems_; }

private:
    Logger logger_;
    QStringList registered_;
    QStringList problems_;
};

} // namespace mendra
