#include "capture/LiveSelectionReader.h"

#include "capture/CaretCapture.h"
#include "capture/CaretField.h"
#include "capture/CaretPolicy.h"
#include "capture/FocusSystem.h"
#include "capture/LiveFocus.h"
#include "capture/PasteFallback.h"
#include "capture/RouteTables.h"
#include "capture/RunningApplications.h"
#include "capture/SelectedTextReader.h"

namespace mendra {
namespace {

using Strategy = SelectedTextStrategy;

// A text read with nothing selected in some editors is the whole current line: one line ending in a line
// feed, taken as such only when no selection range could be read.
SelectionRead oneLineRule(const QString& text, bool noRange)
{
    if (noRange && text.endsWith(QLatin1Char('\n')) && !text.chopped(1).contains(QLatin1Char('\n')))
        return SelectionRead(std::nullopt);
    return SelectionRead(SelectionSnapshot(text));
}

SelectionReadFailure failureOf(const SelectedTextError& error)
{
    if (error.kind() == SelectedTextError::Kind::accessibilityPermissionMissing)
        return SelectionReadFailure::accessibilityPermissionMissing(error.description());
    return SelectionReadFailure::other(error.description());
}

bool startsWithAny(const QString& bundleID, const QStringList& prefixes)
{
    for (const QString& prefix : prefixes) {
        if (bundleID.startsWith(prefix, Qt::CaseSensitive))
            return true;
    }
    return false;
}

// The selection of the focused element, with the paste fallback when its text cannot be set in place.
SelectionSnapshot selectionSnapshot(const std::shared_ptr<LiveElement>& element, const QString& text, TextSpan range,
                                    const std::shared_ptr<LiveFocus>& focus,
                                    const ElectronApps::PasteAdapters& adapters, Logger log)
{
    const std::optional<qint32> pid = element->pid();
    std::shared_ptr<TextTarget> target;
    if (pid)
        target = element->caretField(*pid);
    else
        target = element->textTarget();
    SelectionSnapshot snapshot(text, std::move(target), range);
    if (!pid || element->isSelectedTextSettable())
        return snapshot;

    auto current = [focus]() -> std::optional<FocusIdentity> {
        const std::shared_ptr<LiveElement> now = focus->focusedElement();
        if (!now)
            return std::nullopt;
        const std::optional<qint32> nowPid = now->pid();
        if (!nowPid)
            return std::nullopt;
        return FocusIdentity{*nowPid, now->key()};
    };
    snapshot.pasteFallback = PasteFallback::make(
        FocusIdentity{*pid, element->key()}, text, std::move(current),
        [system = adapters.system]() -> std::optional<qint32> {
            return system ? system->frontmostPID() : std::nullopt;
        },
        [element] { return element->value(); },
        [element] { return element->selectedText(); }, adapters.pasteboard, adapters.keys, adapters.sleeper, log);
    return snapshot;
}

// A selection whose accessible text holds embedded objects (U+FFFC: paragraphs, links, pictures) is not the
// user's text: it is read through a copy, as the clipboard route reads it, and written back by its paste. When no
// copy gives the text either, it holds formatting that cannot be read.
QCoro::Task<SelectionRead> copiedSelection(std::shared_ptr<LiveElement> element, ElectronApps::PasteAdapters adapters,
                                           Logger log)
{
    const std::optional<qint32> owner = element->pid();
    if (!owner)
        co_return SelectionRead::failure(SelectionReadError::cannotReadField);
    const auto reader = ElectronApps::pasteReader(*owner, adapters, log);
    if (!reader)
        co_return SelectionRead::failure(reader.error());
    SelectionRead read = co_await reader.value()->readSelection();
    if (read && (!read->has_value() || (*read)->text.contains(CaretPolicy::objectReplacement)))
        co_return SelectionRead::failure(SelectionReadError::formattedField);
    co_return read;
}

} // namespace

const QStringList& LiveSelectionReader::lineCopyBundles()
{
    return RouteTables::lineCopyEditors;
}

LiveSelectionReader::LiveSelectionReader(std::shared_ptr<LiveFocus> focus, std::shared_ptr<RunningApplications> apps,
                                         std::shared_ptr<SelectedTextReader> selectedText,
                                         ElectronApps::PasteAdapters adapters, Logger log, PasteRoute pasteRoute)
    : parts_{std::move(focus), std::move(apps), std::move(selectedText), std::move(adapters), log,
             std::move(pasteRoute)}
{
    if (!parts_.pasteRoute)
        parts_.pasteRoute = electronRoute(parts_.apps, parts_.adapters, log);
}

LiveSelectionReader::PasteRoute LiveSelectionReader::electronRoute(std::shared_ptr<RunningApplications> apps,
                                                                   ElectronApps::PasteAdapters adapters, Logger log,
                                                                   QSet<QString> alsoPaste)
{
    using Route = Result<std::shared_ptr<SelectionReader>, SelectionReadError>;
    return [apps = std::move(apps), adapters = std::move(adapters), log,
            alsoPaste = std::move(alsoPaste)](qint32 pid) -> Route {
        const auto reader = ElectronApps::pasteReader(pid, *apps, adapters, log, alsoPaste);
        if (!reader)
            return Route::failure(reader.error());
        return std::shared_ptr<SelectionReader>(reader.value());
    };
}

QCoro::Task<SelectionRead> LiveSelectionReader::readSelection()
{
    const std::optional<AppIdentity> front = parts_.apps->frontmost();
    return read(parts_, front ? std::optional<qint32>(front->pid) : std::nullopt);
}

QCoro::Task<SelectionRead> LiveSelectionReader::readSelection(AppIdentity app)
{
    return read(parts_, app.pid);
}

QCoro::Task<SelectionRead> LiveSelectionReader::read(Parts parts, std::optional<qint32> pid)
{
    // A terminal takes a copy key as an interrupt for the job it runs, and what it shows is no box to write back
    // to: nothing is read from it and no key is sent, by its window's class or, once its focus is read, its role.
    const std::optional<AppIdentity> front = parts.apps->frontmost();
    if (front && front->bundleID && RouteTables::isTerminal(*front->bundleID))
        co_return SelectionRead::failure(SelectionReadError::cannotVerifySelection);

    // 1. The clipboard route answers for its applications, even with nothing.
    if (pid) {
        const auto route = parts.pasteRoute(*pid);
        if (!route)
            co_return SelectionRead::failure(route.error());
        if (const std::shared_ptr<SelectionReader> reader = route.value())
            co_return co_await reader->readSelection();
    }

    // 2. The focused element of the application in front, whatever process was asked for.
    bool noRange = true;
    if (const std::shared_ptr<LiveElement> element = parts.focus->focusedElement()) {
        if (element->isTerminal())
            co_return SelectionRead::failure(SelectionReadError::cannotVerifySelection);
        // A caret in a box too long to fix whole: its count says so before the caret's place is worked out over
        // the text.
        if (element->caretInBoxLongerThan(CaretPolicy::limit))
            co_return SelectionRead::failure(SelectionReadError::fieldTooLong);
        // A selection far too long to send, likewise from its ends: reading its text, or anything measured over it,
        // can keep its program busy for seconds.
        if (element->selectionLongerThan(longestSelectionUnits))
            co_return SelectionRead::failure(SelectionReadError::selectionTooLong);
        if (const std::optional<TextSpan> range = element->selectedRange()) {
            noRange = false;
            if (range->length > 0) {
                // 3. A selection, when its text matches the range unit for unit.
                const std::optional<QString> text = element->selectedText();
                if (text && !text->isEmpty() && text->size() == range->length) {
                    if (text->contains(CaretPolicy::objectReplacement))
                        co_return co_await copiedSelection(element, parts.adapters, parts.log);
                    co_return SelectionRead(
                        selectionSnapshot(element, *text, *range, parts.focus, parts.adapters, parts.log));
                }
            } else {
                // 4. A caret only: the whole box, or nothing.
                const std::optional<qint32> owner = element->pid();
                if (!owner)
                    co_return SelectionRead::failure(SelectionReadError::cannotReadField);
                co_return CaretCapture::read(element->caretField(*owner));
            }
        }
    }

    // 5. Without a range, a line-copy editor's Copy cannot be told from a selection.
    const QString bundleID = front && front->bundleID ? *front->bundleID : QString();
    if (noRange && startsWithAny(bundleID, lineCopyBundles()))
        co_return SelectionRead::failure(SelectionReadError::cannotVerifySelection);

    // 6. The desktop's reader, through accessibility: only a missing permission stops the read.
    const SelectedTextRead accessible =
        co_await parts.selectedText->selectedText(Strategy::accessibility, std::nullopt);
    if (!accessible) {
        if (accessible.error().kind() == SelectedTextError::Kind::accessibilityPermissionMissing)
            co_return SelectionRead::failure(failureOf(accessible.error()));
    } else if (accessible.value() && !accessible.value()->isEmpty()) {
        co_return oneLineRule(*accessible.value(), noRange);
    }

    // 7. The desktop's reader, by copying.
    QList<Strategy> copying; // built apart: GCC cannot keep a braced list alive across co_await
    copying << Strategy::menuCopy << Strategy::copyKey;
    const SelectedTextRead copied = co_await parts.selectedText->selectedText(std::move(copying));
    if (!copied)
        co_return SelectionRead::failure(failureOf(copied.error()));
    if (!copied.value() || copied.value()->isEmpty())
        co_return SelectionRead(std::nullopt);
    co_return oneLineRule(*copied.value(), noRange);
}

} // namespace mendra
