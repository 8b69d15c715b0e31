#pragma once
#include "shell/KeepMinePanel.h"

namespace mendra {

// The "Keep mine" panel's place until the panel exists: offers nothing.
class SilentKeepMinePanel final : public KeepMinePanel {
public:
    void offer(const QList<WordEdit>&, const std::optional<QString>&, KeepAction) override {}
    void showNote(const QString&) override {}
};

} // namespace mendra
