/*
 * Decides whether a process is read through the clipboard and, if it is, takes its focused element
 * and builds a reader around it. The longer pasteReader looks the process up and asks
 * takesClipboardRoute, then passes on to the shorter one, which captures the focus once and hands
 * that fixed pair to the reader. captureFocus may block its caller, and it compares the frontmost
 * process with `pid` again after each pause, since the user can switch programs meanwhile.
 */
#include "capture/ElectronApps.h"

#include "capture/BoxField.h"
#include "capture/ElectronBox.h"
#include "capture/FocusSystem.h"
#include "capture/ProcessFocus.h"
#include "capture/RouteTables.h"
#include "capture/RunningApplications.h"

#include <QDir>
#include <QFileInfo>

namespace mendra::ElectronApps {
namespace {

constexpr int accessibilityPauses = 6;
constexpr int accessibilityPauseMs = 50;

// Empty means `pid` is in front. A front process that cannot be told counts as unreadable, not as
// moved.
std::optional<SelectionReadError> frontCheck(qint32 pid, FocusSystem& system)
{
    const std::optional<qint32> front = system.frontmostPID();
    if (!front)
        return SelectionReadError::cannotReadField;
    if (*front != pid)
        return SelectionReadError::focusMoved;
    return std::nullopt;
}

} // namespace

const QStringList& lineCopyPrefixes()
{
    return RouteTables::lineCopyPrefixes;
}

const QSet<QString>& pasteBundles()
{
    return RouteTables::pasteBundles;
}

bool prefersPaste(const std::optional<QString>& bundleID, bool hasElectronFramework, const QSet<QString>& alsoPaste)
{
    if (!bundleID)
        return false;
    // The prefixes come before both sets and the framework flag: an identifier that matches one is
    // refused even when `alsoPaste` names it.
    for (const QString& prefix : lineCopyPrefixes()) {
        if (bundleID->startsWith(prefix, Qt::CaseSensitive))
            return false;
    }
    if (pasteBundles().contains(*bundleID) || alsoPaste.contains(*bundleID))
        return true;
    return hasElectronFramework;
}

bool takesClipboardRoute(const RunningApplication& app, const QSet<QString>& alsoPaste)
{
    // A program whose boxes ignore accessible writes goes the way of an Electron application, line-copy editors
    // excepted.
    return prefersPaste(app.bundleID, app.ignoresTextWrites || hasElectronFramework(app.executableFolder), alsoPaste);
}

bool hasElectronFramework(const std::optional<QString>& executableFolder)
{
    // QDir takes an empty path as the current directory, so without this test our own working
    // folder would be searched.
    if (!executableFolder || executableFolder->isEmpty())
        return false;
    const QDir resources(QDir(*executableFolder).filePath(QStringLiteral("resources")));
    return QFileInfo::exists(resources.filePath(QStringLiteral("app.asar")))
        || QFileInfo(resources.filePath(QStringLiteral("app"))).isDir();
}

FocusCapture captureFocus(qint32 pid, FocusSystem& system)
{
    if (const auto error = frontCheck(pid, system))
        return FocusCapture::failure(*error);
    FocusPair focus = system.focus(pid);
    if (!focus.second && system.enableAccessibility(pid)) {
        // The tree was just switched on: give it a moment to show the element's range.
        for (int pause = 0; pause < accessibilityPauses && !focus.second; ++pause) {
            // At most 6 × 50 = 300 ms in all; the loop ends as soon as a range shows up.
            system.pause(accessibilityPauseMs);
            if (const auto error = frontCheck(pid, system))
                return FocusCapture::failure(*error);
            focus = system.focus(pid);
        }
    }
    if (const auto error = frontCheck(pid, system))
        return FocusCapture::failure(*error);
    // The range may still be missing here. That is no failure: the caller gets the pair without
    // it.
    return focus;
}

PasteReaderResult pasteReader(qint32 pid, RunningApplications& apps, const PasteAdapters& adapters, Logger log,
                              const QSet<QString>& alsoPaste)
{
    const std::optional<RunningApplication> app = apps.application(pid);
    if (!app)
        return std::shared_ptr<PasteSelectionReader>();
    if (!takesClipboardRoute(*app, alsoPaste))
        return std::shared_ptr<PasteSelectionReader>();
    return pasteReader(pid, adapters, log);
}

PasteReaderResult pasteReader(qint32 pid, const PasteAdapters& adapters, Logger log)
{
    const FocusCapture captured = captureFocus(pid, *adapters.system);
    if (!captured)
        return PasteReaderResult::failure(captured.error());
    const FocusPair focus = captured.value();

    auto reader = std::make_shared<PasteSelectionReader>(adapters.pasteboard, adapters.keys, adapters.sleeper,
                                                         [focus] { return focus; }, log);
    // The callback shares ownership of the system adapter, so it stays usable for as long as the
    // reader keeps it.
    reader->processFocus = std::make_shared<ProcessFocus>(
        pid, [system = adapters.system]() -> std::optional<qint32> { return system->frontmostPID(); });
    // A focused element that is not a BoxField leaves `emptySelection` unset, so the whole-box
    // read is not offered for it.
    if (auto box = std::dynamic_pointer_cast<BoxField>(focus.first)) {
        reader->emptySelection = [box, adapters, log] {
            return ElectronBox::read(box, adapters.pasteboard, adapters.keys, adapters.sleeper, PasteTiming{}, log);
        };
    }
    return reader;
}

} // namespace mendra::ElectronApps
