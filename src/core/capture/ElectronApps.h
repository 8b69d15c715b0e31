#pragma once
#include "capture/PasteSelectionReader.h"
#include "fix/SelectionReadError.h"
#include "fix/TextSpan.h"
#include "support/Logger.h"
#include "support/Result.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace mendra {

class FocusSystem;
class KeyStroker;
class PasteboardStore;
class RunningApplications;
struct RunningApplication;
class Sleeper;

// Which applications are read by Copy and written by Paste (those built on Electron, and a few chat and notes
// applications), and the reader that does it.
namespace ElectronApps {

// Bundle-identifier prefixes that never take the clipboard route.
const QStringList& lineCopyPrefixes();
// Bundle identifiers that always take it.
const QSet<QString>& pasteBundles();

// The system adapters the clipboard route works through.
struct PasteAdapters {
    std::shared_ptr<FocusSystem> system;
    std::shared_ptr<PasteboardStore> pasteboard;
    std::shared_ptr<KeyStroker> keys;
    std::shared_ptr<Sleeper> sleeper;
};

using FocusPair = PasteSelectionReader::FocusPair;
using FocusCapture = Result<FocusPair, SelectionReadError>;
// A reader, or null when the application does not take the clipboard route; or why its focus cannot be taken.
using PasteReaderResult = Result<std::shared_ptr<PasteSelectionReader>, SelectionReadError>;

// Whether an application takes the clipboard route. `alsoPaste` adds identifiers to the paste set (tests run
// a browser as the stand-in Electron application).
bool prefersPaste(const std::optional<QString>& bundleID, bool hasElectronFramework,
                  const QSet<QString>& alsoPaste = {});
// Whether a running application takes the clipboard route: prefersPaste, where a program whose boxes ignore
// accessible writes counts as built on Electron.
bool takesClipboardRoute(const RunningApplication& app, const QSet<QString>& alsoPaste = {});
// Whether the folder of an application's executable holds a packaged Electron application
// (resources/app.asar, or a resources/app folder).
bool hasElectronFramework(const std::optional<QString>& executableFolder);

// The focused element of process `pid` and its selected range. When the range is missing and this call
// switched the application's accessibility tree on, up to six 50 ms pauses (which block) wait for it. Fails
// with cannotReadField when no application is in front and with focusMoved when another one came to the
// front, at every check.
FocusCapture captureFocus(qint32 pid, FocusSystem& system);

// The clipboard-route reader for process `pid`, built over `adapters`; null when the process is gone or does
// not take the route.
PasteReaderResult pasteReader(qint32 pid, RunningApplications& apps, const PasteAdapters& adapters, Logger log,
                              const QSet<QString>& alsoPaste = {});
// The same without asking whether the application takes the route: never null on success.
PasteReaderResult pasteReader(qint32 pid, const PasteAdapters& adapters, Logger log);

} // namespace ElectronApps
} // namespace mendra
