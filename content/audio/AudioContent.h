#pragma once

#include "core/AudioManager.h"

#include <vector>

// The game's sounds, synthesised at first use: at least one short clip for every kind of one-shot sound, the
// indexed clips a few tools play (4 the road clean-up, 6 the road tile and toggle tick) and a short music
// loop. Deterministic, so every run sounds the same.
struct AudioContent {
    static constexpr int kCleanUpClip = 4;
    static constexpr int kTickClip = 6;

    // One entry for every AudioType, in value order.
    static std::vector<AudioPair> SoundsByKind();
    static std::vector<AudioClipPtr> IndexedClips();
    static AudioClipPtr MusicLoop();

    // Fills the manager's clip lists and gives it a looping music source under its object. Call before the
    // manager wakes (inside the scene's construction), since it reads the lists once then.
    static void Install(AudioManager& manager);
};
