#pragma once
#include "capture/AttributeRead.h"
#include "capture/PasteTiming.h"
#include "fix/TextSpan.h"
#include "probe/ProbeReport.h"
#include "support/Logger.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace mendra {

class RecordingBoxField;
class RecordingKeys;
class RecordingPasteboard;
class Sleeper;

namespace BoxProbe {

// How the probe's own copy ended: why it gave nothing (none when it copied text) and how putting the caret back
// went (none when no key reached the application).
struct ProbeCopyResult {
    std::optional<ProbeCopySkip> skipped;
    std::optional<ProbeCaretBack> caretBack;

    bool operator==(const ProbeCopyResult&) const = default;
};

// When the whole-box dry run neither copied nor pressed a key: Select All and Copy from a collapsed caret in an
// eligible box, with the user's clipboard saved and put back by the copy capture, then the caret put back. Every
// key and clipboard access goes through the recording wrappers, which keep what was copied.
QCoro::Task<ProbeCopyResult> probeCopy(std::shared_ptr<RecordingBoxField> box, AttributeRead role,
                                       std::optional<TextSpan> caret, std::shared_ptr<RecordingPasteboard> pasteboard,
                                       std::shared_ptr<RecordingKeys> keys, std::shared_ptr<Sleeper> sleeper,
                                       PasteTiming timing, Logger log);

} // namespace BoxProbe
} // namespace mendra
