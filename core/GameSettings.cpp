/*
 * Copies four integers between static fields and the preferences store when the component awakes.
 * The music key alone decides whether the store counts as filled, and an unfilled store is given
 * the defaults at once.
 */
#include "core/GameSettings.h"

#include "platform/storage/PlayerPrefs.h"

void GameSettings::Load() {
    if (!platform::PlayerPrefs::HasKey(kMusicVolumeKey)) {
        ResetToDefaults();
        Save();
        // Must follow ResetToDefaults, which clears the flag.
        bFirstRun = true;
        return;
    }
    MusicVolume = platform::PlayerPrefs::GetInt(kMusicVolumeKey);
    SoundVolume = platform::PlayerPrefs::GetInt(kSoundVolumeKey);
    StageRunCount = platform::PlayerPrefs::GetInt(kStageRunCountKey);
    ShowInstruction = platform::PlayerPrefs::GetInt(kShowInstructionKey);
}

void GameSettings::Save() {
    platform::PlayerPrefs::SetInt(kMusicVolumeKey, MusicVolume);
    platform::PlayerPrefs::SetInt(kSoundVolumeKey, SoundVolume);
    platform::PlayerPrefs::SetInt(kStageRunCountKey, StageRunCount);
    platform::PlayerPrefs::SetInt(kShowInstructionKey, ShowInstruction);
}

void GameSettings::ResetToDefaults() {
    MusicVolume = kDefaultMusicVolume;
    SoundVolume = kDefaultSoundVolume;
    bFirstRun = false;
    StageRunCount = kDefaultStageRunCount;
    ShowInstruction = kDefaultShowInstruction;
}

void GameSettings::Awake() {
    Instance = this;
    Load();
}

void GameSettings::OnDestroy() {
    // An older object destroyed after a newer one awoke must not clear the newer one's pointer.
    if (Instance == this) {
        Instance = nullptr;
    }
}
