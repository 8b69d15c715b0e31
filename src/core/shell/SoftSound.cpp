/*
 * Plays the done sound through the given player, asking the preference afresh at each call.
 */
#include "shell/SoftSound.h"

#include "fix/Settings.h"
#include "shell/SoundPlayer.h"
#include "support/PreferenceStore.h"

namespace mendra::SoftSound {

void playIfOn(const PreferenceStore& defaults, SoundPlayer& player)
{
    if (MendraSettings::soundOnDone(defaults))
        player.play(doneSoundName, doneVolume);
}

} // namespace mendra::SoftSound
