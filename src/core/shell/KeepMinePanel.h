#pragma once
#include "words/WordChanges.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace mendra {

// The "Keep mine" panel offered after a delivered fix. GUI thread only.
class KeepMinePanel {
public:
    // Called when the user keeps one change; answers the short text the panel shows in that row.
    using KeepAction = std::function<QString(const WordEdit&)>;

    virtual ~KeepMinePanel() = default;
    virtual void offer(const QList<WordEdit>& changes, const std::optional<QString>& note, KeepAction onKeep) = 0;
    // The note alone, without changes to keep.
    virtual void showNote(const QString& note) = 0;
};

} // namespace mendra
