#pragma once
#include "capture/KeyStroker.h"
#include "probe/ProbeReport.h"

#include <QStringList>

#include <memory>

namespace mendra {

class RecordingBoxField;

// The key stroker of one probe run: never posts the paste key (it counts it as refused), passes the other keys
// on and counts and logs those that were posted. A posted Select All starts the box's watch for the range that
// follows; a posted Copy or right arrow ends it.
class RecordingKeys final : public KeyStroker {
public:
    RecordingKeys(std::shared_ptr<KeyStroker> inner, std::shared_ptr<RecordingBoxField> field);

    bool post(ClearedKey key) override;

    ProbeKeys counts;
    QStringList log; // one letter per posted key: "A" Select All, "C" Copy, "R" right arrow

private:
    std::shared_ptr<KeyStroker> inner_;
    std::shared_ptr<RecordingBoxField> field_;
};

} // namespace mendra
