#pragma once
#include <QString>

namespace mendra {
class PreferenceStore;
class SoundPlayer;

// The optional sound played when a fix lands.
namespace SoftSound {

// The sound-theme name and volume of the done sound.
inline const QString doneSoundName = QStringLiteral("complete");
inline constexpr double doneVolume = 0.25;

// Plays the done sound when the user has turned it on (MendraSoundOnDone; off when absent).
void playIfOn(const PreferenceStore& defaults, SoundPlayer& player);

} // namespace SoftSound
} // namespace mendra
