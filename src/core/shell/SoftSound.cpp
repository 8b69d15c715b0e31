#include "shell/SoftSound.h"

#include "shell/SoundPlayer.h"
#include "support/PreferenceStore.h"

namespace mendra::SoftSound {

namespace {
const QString soundKey = QStringLiteral("MendraSoundOnDone");
}

void playIfOn(const PreferenceStore& defaults, SoundPlayer& player)
{
    if (defaults.boolValue(soundKey))
        player.play(doneSoundName, doneVolume);
}

} // namespace mendra::SoftSound
