#include "probe/RecordingPasteboard.h"

#include "capture/ChromiumCustomData.h"
#include "capture/ClipboardTargetNames.h"

namespace mendra {

namespace {

// The copy as far as its payload tells it: a snapshot of the whole clipboard would have to be awaited, and the
// route puts the user's clipboard back right after this read.
PasteboardSnapshot shapeOf(const PastePayload& payload)
{
    QMap<QString, QByteArray> item{{ClipboardTargetNames::utf8String, payload.plain.toUtf8()}};
    if (!payload.html.isEmpty())
        item.insert(ClipboardTargetNames::html, payload.html);
    if (!payload.custom.isEmpty())
        item.insert(ClipboardTargetNames::chromiumCustomData, ChromiumCustomData::encode(payload.custom));
    return {{item}, !payload.htmlUnread};
}

} // namespace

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
        shape = shapeOf(*answer);
    }
    return answer;
}

} // namespace mendra
