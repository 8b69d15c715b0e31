#pragma once
#include "drawing/FontRegistry.h"
#include "fakes/RecordingLogSink.h"
#include "views/UiEnvironment.h"

#include <QQmlEngine>

#include <optional>

namespace mendra::viewtest {

// The build's resource folder (fonts and icons copied beside Info.plist).
inline const QString buildResources = QStringLiteral(MENDRA_BINARY_DIR "/Corvane/Resources");

// A QML engine prepared as the program prepares its own: fonts of `resources` registered, view context attached,
// log lines recorded.
struct ViewEngine {
    explicit ViewEngine(const std::optional<QString>& resources = buildResources) : fonts(sink)
    {
        UiEnvironment::prepare(engine, resources, fonts, sink);
    }

    fakes::RecordingLogSink sink;
    FontRegistry fonts;
    QQmlEngine engine;
};

} // namespace mendra::viewtest
