#pragma once
#include "triggers/Trigger.h"

#include <QSet>
#include <QtGlobal>

#include <optional>

namespace mendra {

enum class KeyTriggerDecision {
    fire,        // start a fix and drop the key event
    swallow,     // drop the key event, do nothing
    passThrough, // deliver the event unchanged
};

// Decides, for every key event an active tap sees, whether a press trigger fires. One physical press fires once
// however long it is held, the key still works inside shortcuts, and a release never reaches the front
// application when its press did not.
class KeyTriggerGate {
public:
    KeyTriggerGate(quint16 keyCode, QSet<quint16> aliases);

    KeyTriggerDecision keyDown(quint16 keyCode, EventFlags flags, bool isRepeat);
    KeyTriggerDecision keyUp(quint16 keyCode);
    // Forgets the held key: its release may have been lost while the tap was off.
    void reset() { held_.reset(); }

    quint16 keyCode() const { return keyCode_; }
    const QSet<quint16>& aliases() const { return aliases_; }
    std::optional<quint16> held() const { return held_; }

    bool operator==(const KeyTriggerGate&) const = default;

private:
    quint16 keyCode_;
    QSet<quint16> aliases_;
    std::optional<quint16> held_;
};

} // namespace mendra
