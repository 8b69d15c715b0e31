#pragma once
#include <QSet>
#include <QtGlobal>

namespace mendra {

// Judges the keys and gestures the user offers as a new trigger.
class TriggerRecorder {
public:
    // The ISO section key and the ANSI grave key: one key in two places.
    static inline const QSet<quint16> sectionCodes{10, 50};
};

} // namespace mendra
