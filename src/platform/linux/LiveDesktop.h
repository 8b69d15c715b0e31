#pragma once
#include "AccessibilityBus.h"
#include "AtspiConnection.h"
#include "AtspiFocus.h"
#include "FrontApplication.h"
#include "GeneralPasteboardWriter.h"
#include "SystemEnvironment.h"
#include "X11Clipboard.h"
#include "X11Display.h"

#include "fix/Clipboard.h"
#include "fix/SelectionReader.h"

#include <QStringList>

#include <memory>

namespace mendra {

// The desktop the live fix pipeline reads and writes, composed once for the application and for the tools that
// run a fix without it: the X display, the accessibility bus and focus, the environment, the clipboard the fix
// is copied to, and the live selection reader over them. Without an X clipboard every copy fails (the pipeline
// then says so). Members are built in order and refer to the ones above them. GUI thread only.
struct LiveDesktop {
    struct Options {
        // Window classes that take the clipboard route besides the built-in table (tests use a browser).
        QStringList extraPasteClasses;
    };

    explicit LiveDesktop(Options options = {});
    ~LiveDesktop();
    LiveDesktop(const LiveDesktop&) = delete;
    LiveDesktop& operator=(const LiveDesktop&) = delete;

    bool clipboardOpen() const { return x11Clipboard != nullptr; }

    const Options options;
    const std::unique_ptr<X11Display> display;
    AccessibilityBus bus;
    AtspiConnection connection;
    FrontApplication front;
    AtspiFocus focus;
    SystemEnvironment environment;
    const std::unique_ptr<X11Clipboard> x11Clipboard;
    const std::unique_ptr<GeneralPasteboardWriter> pasteboard;
    const std::unique_ptr<Clipboard> clipboard;
    const std::unique_ptr<SelectionReader> reader;
};

} // namespace mendra
