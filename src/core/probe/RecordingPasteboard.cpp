#include "probe/RecordingPasteboard.h"

#include <utility>

namespace mendra {

RecordingPasteboard::RecordingPasteboard(std::shared_ptr<PasteboardStore> inner) : inner_(std::move(inner)) {}

qint64 RecordingPasteboard::changeCount()
{
    return inner_->changeCount();
}

QCoro::Task<PasteboardSnapshot> RecordingPasteboard::snapshot()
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
        shapeDue_ = true;
    }
    return answer;
}

QCoro::Task<void> RecordingPasteboard::copyRead()
{
    if (!std::exchange(shapeDue_, false))
        co_return;
    shape = co_await inner_->snapshot();
}

} // namespace mendra
