#include "probe/ProbeRun.h"

#include "capture/BoxField.h"
#include "capture/CaretPolicy.h"
#include "capture/ElectronApps.h"
#include "capture/ElectronBox.h"
#include "probe/BoxProbeCopy.h"
#include "probe/CopyFacts.h"
#include "probe/ElementFacts.h"
#include "probe/RecordingBoxField.h"
#include "probe/RecordingFocusSystem.h"
#include "probe/RecordingKeys.h"
#include "probe/RecordingPasteboard.h"

namespace mendra::BoxProbe {
namespace {

ProbeSelectAll selectAllFacts(const RecordingKeys& keys, const RecordingBoxField& box,
                              const std::optional<qint64>& numberOfCharacters)
{
    ProbeSelectAll facts;
    facts.pressed = keys.counts.selectAll > 0;
    facts.rangeReads = box.rangeReadsAfterSelectAll;
    if (box.afterSelectAll) {
        const std::optional<TextSpan>& range = *box.afterSelectAll;
        facts.rangeReadable = range.has_value();
        if (range) {
            facts.location = range->location;
            facts.length = range->length;
            if (numberOfCharacters)
                facts.becameFull = range->location == 0 && range->length == *numberOfCharacters;
        }
    }
    return facts;
}

ProbeRestoreCheck clipboardCheck(const PasteboardSnapshot& before, const PasteboardSnapshot& after)
{
    if (!before.complete || !after.complete)
        return ProbeRestoreCheck::couldNotVerify;
    return before.items == after.items ? ProbeRestoreCheck::restored : ProbeRestoreCheck::notRestored;
}

ProbeRestoreCheck caretCheck(const std::optional<TextSpan>& before, const std::optional<TextSpan>& after)
{
    if (!before || !after)
        return ProbeRestoreCheck::couldNotVerify;
    return *before == *after ? ProbeRestoreCheck::restored : ProbeRestoreCheck::notRestored;
}

} // namespace

QCoro::Task<ProbeReport> run(ProbeRig rig)
{
    const double start = rig.clock();
    const auto since = [&rig](double mark) { return elapsedMs(mark, rig.clock()); };
    const ProbeReport focusMoved(ProbeStatus::abortedFocusMoved, std::nullopt);

    for (int waited = 0; rig.modifiersHeld(); waited += keysReleasedPollMs) {
        if (waited >= keysReleasedLimitMs)
            co_return ProbeReport(ProbeStatus::abortedKeysHeld, rig.app);
        co_await rig.sleeper->sleep(keysReleasedPollMs);
    }
    ProbeTimings timings;
    timings.keysReleased = since(start);

    const double captureMark = rig.clock();
    RecordingFocusSystem system(rig.system, rig.clock, start);
    const std::optional<bool> switchBefore = rig.switchState();
    const ElectronApps::FocusCapture captured = ElectronApps::captureFocus(rig.pid, system);
    if (!captured)
        co_return focusMoved;
    const std::optional<bool> switchAfter = rig.switchState();
    timings.captureFocus = since(captureMark);

    ProbeReport report(ProbeStatus::completed, rig.app);
    report.accessibilitySwitch = ProbeSwitch{switchBefore, system.enableResult, switchAfter, system.msElement,
                                             system.msRange, system.reads};

    const auto& [focus, capturedRange] = captured.value();
    const auto box = std::dynamic_pointer_cast<BoxField>(focus);
    if (!box) {
        report.status = ProbeStatus::noFocusedElement;
        co_return report;
    }

    // A secret box is refused before any wrapper exists and before any key is pressed.
    if (const AttributeRead subrole = box->subrole();
        subrole.kind() == AttributeRead::Kind::value && subrole.text() == CaretPolicy::secureSubrole())
        co_return ProbeReport(ProbeStatus::refusedSecureField, rig.app);
    const std::optional<bool> sensitive = ElectronBox::sensitivity(*box);
    if (!sensitive)
        co_return ProbeReport(ProbeStatus::refusedCannotCheck, rig.app);
    if (*sensitive)
        co_return ProbeReport(ProbeStatus::refusedSecureField, rig.app);

    const auto recordingBox = std::make_shared<RecordingBoxField>(box);
    const auto keys = std::make_shared<RecordingKeys>(rig.keys, recordingBox);
    const auto pasteboard = std::make_shared<RecordingPasteboard>(rig.pasteboard);

    const std::shared_ptr<ProbeNode> node = rig.node(focus);
    const double elementMark = rig.clock();
    const std::optional<TextSpan> caret = box->selectedRange();
    const std::optional<QString> value = box->value();
    report.element = element(*box, node.get(), caret, value);
    timings.element = since(elementMark);

    const double treeMark = rig.clock();
    if (node) {
        NodeShapes up = ancestors(*node);
        report.ancestors = std::move(up.shapes);
        report.ancestorsTruncated = up.truncated;
        NodeShapes down = descendants(*node);
        report.descendants = std::move(down.shapes);
        report.descendantsTruncated = down.truncated;
        report.descendantsSkipped = down.skipped;
    }
    timings.tree = since(treeMark);

    if (recordingBox->focusCheck() != FocusCheck::same)
        co_return focusMoved;

    const PasteboardSnapshot clipboardBefore = co_await rig.pasteboard->snapshot();
    const double readMark = rig.clock();
    if (capturedRange && capturedRange->length > 0) {
        report.verdict = ProbeVerdict::selectionInstead;
    } else {
        // The snapshot's write routes are never used: it is dropped here.
        const SelectionRead read =
            co_await ElectronBox::read(recordingBox, pasteboard, keys, rig.sleeper, rig.timing, rig.log);
        if (!read)
            report.verdict = probeVerdict(read.error());
        else
            report.verdict = read.value() ? ProbeVerdict::wouldProceed : ProbeVerdict::notATextBoxOrBlank;
    }
    timings.wholeBoxRead = since(readMark);
    if (recordingBox->focusLost)
        co_return focusMoved;

    bool probeCopied = false;
    std::optional<ProbeCaretBack> caretBack;
    if (pasteboard->copied) {
        report.probeCopySkipped = ProbeCopySkip::flowCopied;
    } else if (!keys->log.isEmpty()) {
        report.probeCopySkipped = ProbeCopySkip::flowPressedKeys;
    } else {
        const double copyMark = rig.clock();
        const AttributeRead role = box->role();
        const ProbeCopyResult own =
            co_await probeCopy(recordingBox, role, caret, pasteboard, keys, rig.sleeper, rig.timing, rig.log);
        report.probeCopySkipped = own.skipped;
        caretBack = own.caretBack;
        probeCopied = true;
        timings.probeCopy = since(copyMark);
        if (recordingBox->focusLost)
            co_return focusMoved;
    }

    report.selectAll = selectAllFacts(*keys, *recordingBox, report.element->numberOfCharacters);

    if (pasteboard->copied && pasteboard->shape) {
        report.copy = copyFacts(*pasteboard->copied, *pasteboard->shape,
                                probeCopied ? ProbeCopySource::probeOnly : ProbeCopySource::wholeBoxFlow);
        const std::optional<QString> compared = recordingBox->firstValue ? recordingBox->firstValue : value;
        if (compared)
            report.valueVsCopy = compare(*compared, pasteboard->copied->plain);
    }

    report.keys = keys->counts;

    ProbeRestore restore;
    const PasteboardSnapshot clipboardAfter = co_await rig.pasteboard->snapshot();
    restore.clipboard = clipboardCheck(clipboardBefore, clipboardAfter);
    restore.caret = caretCheck(caret, box->selectedRange());
    restore.caretBack = caretBack;
    restore.pasteboardWrites = pasteboard->writes;
    report.restore = restore;

    if (recordingBox->focusCheck() != FocusCheck::same)
        co_return focusMoved;

    timings.total = since(start);
    report.timingsMs = timings;
    co_return report;
}

} // namespace mendra::BoxProbe
