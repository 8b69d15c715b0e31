#include "probe/RecordingPasteboard.h"

namespace mendra {

RecordingPasteboard::RecordingPasteboard(std::shared_ptr<PasteboardStore> inner) : inner_(std::move(inner)) {}

qint64 RecordingPasteboard::changeCount()
{
    return inner_->changeCount();
}

PasteboardSnapshot RecordingPasteboard::snapshot()
{
    return inner_->snapshot();
}

bool RecordingPasteboard::restore(const PasteboardSnapshot& snapshot)
{
    return inner_->restore(snapshot);
}

bool RecordingPasteboard::write(const PastePayload&)
{
    ++writes;
    return false;
}

std::optional<PastePayload> RecordingPasteboard::readPayload()
{
    std::optional<PastePayload> answer = inner_->readPayload();
    if (answer && !answer->plain.isEmpty()) {
        copied = answer;
        shape = inner_->snapshot();
    }
    return answer;
}

} // namespace mendra
