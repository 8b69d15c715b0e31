#include "probe/RecordingKeys.h"

#include "probe/RecordingBoxField.h"

namespace mendra {

RecordingKeys::RecordingKeys(std::shared_ptr<KeyStroker> inner, std::shared_ptr<RecordingBoxField> field)
    : inner_(std::move(inner)), field_(std::move(field))
{
}

bool RecordingKeys::post(ClearedKey key)
{
    if (key.key == BoxKey::paste) {
        ++counts.paste;
        ++counts.refused;
        return false;
    }
    if (!inner_->post(key))
        return false;
    switch (key.key) {
    case BoxKey::selectAll:
        ++counts.selectAll;
        log.append(QStringLiteral("A"));
        field_->watchingSelectAll = true;
        break;
    case BoxKey::copy:
        ++counts.copy;
        log.append(QStringLiteral("C"));
        field_->watchingSelectAll = false;
        break;
    case BoxKey::rightArrow:
        ++counts.rightArrow;
        log.append(QStringLiteral("R"));
        field_->watchingSelectAll = false;
        break;
    case BoxKey::paste:
        break;
    }
    return true;
}

} // namespace mendra
