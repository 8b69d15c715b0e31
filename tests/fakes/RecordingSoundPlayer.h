/*
 * Turns playback into a list of name and volume pairs in call order, so tests check sounds without
 * playing any.
 */
#pragma once
#include "shell/SoundPlayer.h"

#include <vector>

namespace mendra::fakes {

// Keeps every sound asked for.
class RecordingSoundPlayer final : public SoundPlayer {
public:
    struct Played {
        QString name;
        double volume;
    };
    void play(const QString& name, double volume) override { played.push_back({name, volume}); }
    std::vector<Played> played;
};

} // namespace mendra::fakes
