#pragma once
#include "shell/SoundPlayer.h"

struct ca_context;

namespace mendra {

// Sounds of the freedesktop sound theme through libcanberra. Silent when the context cannot be made (no sound
// server, no device) or the theme lacks the name.
class CanberraSoundPlayer final : public SoundPlayer {
public:
    CanberraSoundPlayer() = default;
    ~CanberraSoundPlayer() override;
    CanberraSoundPlayer(const CanberraSoundPlayer&) = delete;
    CanberraSoundPlayer& operator=(const CanberraSoundPlayer&) = delete;

    void play(const QString& name, double volume) override;

private:
    ca_context* context_ = nullptr;
    bool failed_ = false;
};

} // namespace mendra
