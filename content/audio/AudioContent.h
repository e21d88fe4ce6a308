#pragma once

#include "core/AudioManager.h"

#include <vector>

// The game's sounds, synthesised at first use: at least one short clip for every kind of one-shot sound, the
// indexed clips a few tools play (4 the road clean-up, 6 the road tile and toggle tick) and a short music
// loop. Deterministic, so every run sounds the same.
struct AudioContent {
    static constexpr int kCleanUpClip = 4;
    static constexpr int kTickClip = 6;
    // The cars' engine loops share one mixer group: only the loudest few sound at once, so a busy street
    // hums instead of roaring.
    static constexpr int kCarIdleGroup = 1;
    static constexpr int kCarIdleAudible = 6;
    // World units from the listener (the camera): full volume within the near distance, silent from the far.
    static constexpr float kCarIdleNear = 12.0f;
    static constexpr float kCarIdleFar = 60.0f;

    // One entry for every AudioType, in value order.
    static std::vector<AudioPair> SoundsByKind();
    static std::vector<AudioClipPtr> IndexedClips();
    static AudioClipPtr MusicLoop();

    // Fills the manager's clip lists, gives it a looping music source under its object and limits the cars'
    // engine loops. Call before the manager wakes (inside the scene's construction), since it reads the lists
    // once then.
    static void Install(AudioManager& manager);
};
