#pragma once
#include <QString>

namespace mendra {

// Plays a named sound of the desktop's sound theme, without waiting for it. A name the theme lacks, or a
// machine without an audio device, plays nothing.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // volume is linear, 0...1.
    virtual void play(const QString& name, double volume) = 0;
};

} // namespace mendra
