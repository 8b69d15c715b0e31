#pragma once
#include "accessibility/AccessibilityBus.h"
#include "accessibility/AtspiConnection.h"
#include "accessibility/AtspiFocus.h"
#include "capture/LinuxSelectionReading.h"
#include "capture/SystemEnvironment.h"
#include "clipboard/GeneralPasteboardWriter.h"
#include "clipboard/QtClipboardTakeover.h"
#include "clipboard/X11Clipboard.h"
#include "keyboard/SyntheticKeyLedger.h"
#include "session/FrontApplication.h"
#include "session/LinuxRunningApplications.h"
#include "session/X11Display.h"

#include "capture/IgnoredWrites.h"
#include "capture/LiveSelectionReader.h"
#include "capture/PasteboardStore.h"
#include "fix/Clipboard.h"
#include "support/Logger.h"
#include "support/Sleeper.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace mendra {

// The desktop the live fix pipeline reads and writes, composed once for the application and for the tools and
// tests that run a fix without it: the X display, the accessibility bus and focus, the environment, the clipboard
// a fix is copied to, and the live selection reader over them with the clipboard route's adapters. Without an X
// clipboard every copy fails and no copy is made to read a selection. Members are built in order and refer to
// the ones above them. GUI thread only.
struct LiveDesktop {
    struct Options {
        // Window classes that take the clipboard route besides the built-in table (tests use a browser).
        QSet<QString> extraPasteClasses;
        // Sees the adapters the reader reads through before it is built, and may put others in their place (the
        // benchmarks time every call).
        std::function<void(LinuxSelectionReading::Adapters&)> decorate;
    };

    // `sink` files the clipboard routes' lines and must outlive the desktop.
    explicit LiveDesktop(LogSink& sink, Options options = {});
    // Puts back the user's clipboard where a route left something else over it (a quit in the middle of a fix),
    // before the clipboard goes to the clipboard manager.
    ~LiveDesktop();
    LiveDesktop(const LiveDesktop&) = delete;
    LiveDesktop& operator=(const LiveDesktop&) = delete;

    bool clipboardOpen() const { return x11Clipboard != nullptr; }

    // The clipboard routes' lines.
    const Logger pasteLog;
    const std::shared_ptr<RealSleeper> sleeper = std::make_shared<RealSleeper>();
    // Every key stroke the desktop's strokers post; the program's trigger monitor claims them from here.
    SyntheticKeyLedger keyLedger;
    const std::unique_ptr<X11Display> display;
    AccessibilityBus bus;
    AtspiConnection connection;
    FrontApplication front;
    AtspiFocus focus;
    SystemEnvironment environment;
    const std::unique_ptr<X11Clipboard> x11Clipboard;
    // What Qt puts on the clipboard for this program's text items is served from the clipboard's thread too.
    const std::unique_ptr<QtClipboardTakeover> qtClipboard;
    const std::unique_ptr<GeneralPasteboardWriter> pasteboard;
    const std::unique_ptr<Clipboard> clipboard;
    const std::shared_ptr<PasteboardStore> pasteboardStore;
    // The programs whose boxes keep their text when it is set over the bus, for as long as the desktop lives.
    const std::shared_ptr<IgnoredWrites> ignoredWrites = std::make_shared<IgnoredWrites>();
    // The desktop's applications: their classes, executables, and whether their boxes ignore writes.
    const std::shared_ptr<LinuxRunningApplications> runningApps;
    // The text to fix: the selection, or the whole box, of the application in front.
    const std::unique_ptr<LiveSelectionReader> reader;

private:
    LinuxSelectionReading::Adapters readerAdapters(const std::function<void(LinuxSelectionReading::Adapters&)>& decorate);
};

} // namespace mendra
