#pragma once
#include "probe/ProbeDOM.h"
#include "probe/ProbeMarkup.h"
#include "probe/ProbeTextCounts.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

namespace mendra {

class SelectionReadFailure;

// What one probe run found about the focused text box: lengths, counts, flags, timings and sanitised names, never
// the text of the box or of the clipboard. Its JSON form (toJson) is the whole contract with the people who read
// reports: every member name, the members left out when absent (never null), and every enumeration's string.

// How a run ended.
enum class ProbeStatus { completed, refusedSecureField, refusedCannotCheck, abortedFocusMoved, abortedKeysHeld,
                         noFocusedElement };
inline constexpr std::array<ProbeStatus, 6> allProbeStatuses = {
    ProbeStatus::completed,         ProbeStatus::refusedSecureField, ProbeStatus::refusedCannotCheck,
    ProbeStatus::abortedFocusMoved, ProbeStatus::abortedKeysHeld,    ProbeStatus::noFocusedElement,
};
QString rawValue(ProbeStatus status);

// What a fix would do with the box, from the whole-box dry run; the refusals are the capture's, in its order.
enum class ProbeVerdict {
    wouldProceed,
    selectionInstead,
    notATextBoxOrBlank,
    cannotVerifySelection,
    cannotReadField,
    selectionChanged,
    formattedField,
    sensitiveField,
    fieldTooLong,
    clipboardChanged,
    clipboardRestoreFailed,
    clipboardNotSaveable,
    focusMoved,
    stillSelected,
    selectionTooLong,
    otherError,
};
inline constexpr int probeVerdictCount = 16;
QString rawValue(ProbeVerdict verdict);
// A refusal of the capture becomes the verdict of the same name; any other failure is otherError.
ProbeVerdict probeVerdict(const SelectionReadFailure& failure);

enum class ProbeCopySource { wholeBoxFlow, probeOnly };
QString rawValue(ProbeCopySource source);

// Why the probe's own copy was not made or gave nothing; the first reason that applies wins.
enum class ProbeCopySkip {
    flowCopied,
    flowPressedKeys,
    roleNotEligible,
    caretUnreadable,
    textSelected,
    clipboardNotSaveable,
    clipboardChanged,
    clipboardNotRestored,
    selectAllFailed,
    notPostedFocusMoved,
    notPostedKeyFailed,
    notPostedFocusUnreadable,
    nothingCopied,
};
inline constexpr int probeCopySkipCount = 13;
QString rawValue(ProbeCopySkip skip);

enum class ProbeCaretBack { restored, elsewhere, stillSelected };
QString rawValue(ProbeCaretBack caretBack);

enum class ProbeRestoreCheck { restored, notRestored, couldNotVerify };
QString rawValue(ProbeRestoreCheck check);

// The probed application: identifiers and versions only. Never a window title, which names the user's documents.
struct ProbeApp {
    std::optional<ProbeMarkup> bundleID;
    std::optional<ProbeMarkup> version;
    bool hasElectronFramework = false;
    bool takesPastePath = false; // asked with the identifier before it was sanitised
    ProbeMarkup macOS = ProbeMarkup::other(); // the operating system's version; the member keeps its name
    std::optional<ProbeMarkup> corvaneVersion;
    std::optional<ProbeMarkup> corvaneBuild;

    bool operator==(const ProbeApp&) const = default;

    // Sanitises the names and decides takesPastePath from the raw identifier.
    static ProbeApp make(const std::optional<QString>& bundleID, const std::optional<QString>& version,
                         bool hasElectronFramework, const QString& systemVersion,
                         const std::optional<QString>& ownVersion, const std::optional<QString>& ownBuild);
};

// What switching accessibility on for the application did, and how long the focus took to show.
struct ProbeSwitch {
    std::optional<bool> before;
    std::optional<bool> setSucceeded;
    std::optional<bool> after;
    std::optional<qint64> msUntilFocusedElement;
    std::optional<qint64> msUntilSelectedRange;
    qint64 focusReads = 0;

    bool operator==(const ProbeSwitch&) const = default;
};

struct ProbeElement {
    std::optional<ProbeMarkup> role;
    std::optional<ProbeMarkup> subrole;
    std::optional<bool> valueSettable;
    std::optional<bool> selectedTextSettable;
    std::optional<qint64> numberOfCharacters;
    std::optional<qint64> valueLengthUTF16;
    std::optional<qint64> valueLengthCharacters;
    bool selectedRangeReadable = false;
    std::optional<qint64> selectedRangeLocation;
    std::optional<qint64> selectedRangeLength;
    bool attributeNamesReadable = false;
    QMap<QString, bool> supports; // every name of BoxProbe::attributesAsked
    std::optional<ProbeDOM> dom;

    bool operator==(const ProbeElement&) const = default;
};

// One node of the element's parent chain or of its descendants.
struct ProbeNodeShape {
    qint64 level = 0;
    std::optional<qint64> parent; // descendants only: the index of the parent's shape
    std::optional<ProbeMarkup> role;
    std::optional<ProbeMarkup> subrole;
    ProbeDOM dom;
    std::optional<qint64> valueLength; // UTF-16
    std::optional<qint64> titleLength; // UTF-16
    std::optional<qint64> childCount;
    bool quoteLike = false;

    bool operator==(const ProbeNodeShape&) const = default;
};

struct ProbeSelectAll {
    bool pressed = false;
    std::optional<bool> rangeReadable;
    std::optional<qint64> location;
    std::optional<qint64> length;
    std::optional<bool> becameFull;
    qint64 rangeReads = 0;

    bool operator==(const ProbeSelectAll&) const = default;
};

// The census of what a copy put on the clipboard.
struct ProbeCopy {
    ProbeCopySource source = ProbeCopySource::wholeBoxFlow;
    QList<QMap<QString, qint64>> items; // the first 8 items: sanitised type name to byte count
    qint64 itemCount = 0;
    qint64 typeCount = 0;
    bool itemsTruncated = false;
    qint64 otherTypes = 0;
    bool allDataReadable = true;
    QString format; // "plain", "slack" or "other"
    qint64 plainLengthUTF16 = 0;
    std::optional<QMap<QString, qint64>> chromiumCustomKeys;
    std::optional<qint64> chromiumOtherKeys;
    qint64 chromiumCustomItems = 0;
    qint64 htmlItems = 0;
    std::optional<QMap<QString, qint64>> htmlTags;
    std::optional<qint64> htmlOtherTags;
    std::optional<QMap<QString, qint64>> htmlAttributes;
    std::optional<qint64> htmlOtherAttributes;

    bool operator==(const ProbeCopy&) const = default;
};

// The box's value beside the copied text.
struct ProbeComparison {
    ProbeTextCounts value;
    ProbeTextCounts copy;
    bool equal = false;
    bool sameBox = false;
    std::optional<qint64> firstDifferenceUTF16;

    bool operator==(const ProbeComparison&) const = default;
};

// Key presses posted to the application, and the pastes refused.
struct ProbeKeys {
    qint64 selectAll = 0;
    qint64 copy = 0;
    qint64 paste = 0;
    qint64 rightArrow = 0;
    qint64 refused = 0;

    bool operator==(const ProbeKeys&) const = default;
};

struct ProbeRestore {
    ProbeRestoreCheck clipboard = ProbeRestoreCheck::couldNotVerify;
    ProbeRestoreCheck caret = ProbeRestoreCheck::couldNotVerify;
    std::optional<ProbeCaretBack> caretBack;
    qint64 pasteboardWrites = 0;

    bool operator==(const ProbeRestore&) const = default;
};

// Whole milliseconds spent in each phase.
struct ProbeTimings {
    qint64 keysReleased = 0;
    qint64 captureFocus = 0;
    qint64 element = 0;
    qint64 tree = 0;
    qint64 wholeBoxRead = 0;
    qint64 probeCopy = 0;
    qint64 total = 0;

    bool operator==(const ProbeTimings&) const = default;
};

struct ProbeReport {
    static constexpr qint64 currentSchema = 1;

    qint64 schema = currentSchema;
    ProbeStatus status = ProbeStatus::completed;
    std::optional<ProbeApp> app;
    std::optional<ProbeSwitch> accessibilitySwitch;
    std::optional<ProbeElement> element;
    std::optional<QList<ProbeNodeShape>> ancestors;
    std::optional<QList<ProbeNodeShape>> descendants;
    std::optional<bool> ancestorsTruncated;
    std::optional<bool> descendantsTruncated;
    // Children of the box and of its described descendants that were counted and not described.
    std::optional<qint64> descendantsSkipped;
    std::optional<ProbeVerdict> verdict;
    std::optional<ProbeSelectAll> selectAll;
    std::optional<ProbeCopy> copy;
    std::optional<ProbeCopySkip> probeCopySkipped;
    std::optional<ProbeComparison> valueVsCopy;
    std::optional<ProbeKeys> keys;
    std::optional<ProbeRestore> restore;
    std::optional<ProbeTimings> timingsMs;

    ProbeReport() = default;
    // Schema 1, the status and the application; every other member absent.
    ProbeReport(ProbeStatus status, std::optional<ProbeApp> app) : status(status), app(std::move(app)) {}

    bool operator==(const ProbeReport&) const = default;
};

// The report as one JSON object. QJsonObject keeps its members sorted by key.
QJsonObject toJson(const ProbeReport& report);

} // namespace mendra
