#pragma once
#include "capture/PasteCaptureError.h"
#include "support/Result.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace mendra {

// The ways the desktop's selected-text reader can get at the selection of the application in front.
enum class SelectedTextStrategy {
    accessibility, // the selection of the focused accessible
    menuCopy,      // the Copy item of the application's Edit menu, with the user's clipboard saved and put back
    copyKey,       // a synthetic Ctrl+C, with the user's clipboard saved and put back
};

// Why the selected-text reader failed.
class SelectedTextError {
public:
    enum class Kind {
        accessibilityPermissionMissing, // the accessibility bus is unreachable, or accessibility is switched off
        noFrontApplication,             // no application is in front
        copyFailed,                     // a copy strategy ended with a clipboard error (`copyError()`)
        failed,                         // anything else (`detail()`)
    };

    static SelectedTextError accessibilityPermissionMissing() { return {Kind::accessibilityPermissionMissing, {}, {}}; }
    static SelectedTextError noFrontApplication() { return {Kind::noFrontApplication, {}, {}}; }
    static SelectedTextError copyFailed(PasteCaptureError error) { return {Kind::copyFailed, error, {}}; }
    // `detail` names what failed; it must never hold the user's text.
    static SelectedTextError failed(QString detail) { return {Kind::failed, {}, std::move(detail)}; }

    Kind kind() const { return kind_; }
    // Set for `copyFailed` only.
    std::optional<PasteCaptureError> copyError() const { return copyError_; }
    // Empty but for `failed`.
    const QString& detail() const { return detail_; }
    // The error's textual form for logs and outcomes: the kind's name, with the clipboard error or the detail.
    QString description() const;

    bool operator==(const SelectedTextError&) const = default;

private:
    SelectedTextError(Kind kind, std::optional<PasteCaptureError> copyError, QString detail)
        : kind_(kind), copyError_(copyError), detail_(std::move(detail))
    {
    }
    Kind kind_;
    std::optional<PasteCaptureError> copyError_;
    QString detail_;
};

// The selected text of the application in front, or nothing when there is none (or it cannot be had).
using SelectedTextRead = Result<std::optional<QString>, SelectedTextError>;

// The desktop's selected-text reader: the last resort of the live reader, whose answer carries no way back
// into the box. Held by pointer; GUI thread only; awaited reads must not block the GUI thread.
class SelectedTextReader {
public:
    SelectedTextReader() = default;
    virtual ~SelectedTextReader() = default;
    Q_DISABLE_COPY_MOVE(SelectedTextReader)

    // The selection read one way. `bundleID` names the front application when the caller knows it (the
    // WM_CLASS class on Linux); the reader may use it to choose how to copy. A missing or disabled
    // accessibility bus fails with accessibilityPermissionMissing for the accessibility strategy.
    virtual QCoro::Task<SelectedTextRead> selectedText(SelectedTextStrategy strategy,
                                                       std::optional<QString> bundleID) = 0;
    // Tries `strategies` in order and answers with the first non-empty text; nothing when none gave one. A
    // strategy that does not apply (no Copy item in the menu) gives nothing and the next one is tried; a
    // failure ends the read with that failure.
    virtual QCoro::Task<SelectedTextRead> selectedText(QList<SelectedTextStrategy> strategies) = 0;
};

} // namespace mendra
