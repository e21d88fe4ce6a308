#pragma once

#include "platform/scene/Component.h"

#include <string_view>

// The player's sound switches and two further stored integers, loaded from the preferences store when the
// settings object is created. All settings are static; the options dialog and the audio read them.
class GameSettings : public platform::Component {
public:
    static constexpr std::string_view kMusicVolumeKey = "MusicVolume";
    static constexpr std::string_view kSoundVolumeKey = "SoundVolume";
    static constexpr std::string_view kStageRunCountKey = "StageRunCount";
    static constexpr std::string_view kShowInstructionKey = "ShowInstruction";

    static constexpr int kDefaultMusicVolume = 100;
    static constexpr int kDefaultSoundVolume = 100;
    static constexpr int kDefaultStageRunCount = 0;
    static constexpr int kDefaultShowInstruction = 100;

    // The last created settings object (no single-instance guard); cleared when that one is destroyed.
    static inline GameSettings* Instance = nullptr;
    // 0 mutes; any other value lets it play.
    static inline int MusicVolume = kDefaultMusicVolume;
    static inline int SoundVolume = kDefaultSoundVolume;
    // True when the store held no settings at the last Load.
    static inline bool bFirstRun = false;
    static inline int StageRunCount = kDefaultStageRunCount;
    static inline int ShowInstruction = kDefaultShowInstruction;

    // With "MusicVolume" in the store, reads the four keys (a missing one reads as 0). Otherwise writes the
    // defaults and sets bFirstRun.
    static void Load();
    // Writes the four keys; the store itself is not flushed.
    static void Save();
    // The values a fresh process starts with.
    static void ResetToDefaults();

    void Awake() override;
    void OnDestroy() override;
};
