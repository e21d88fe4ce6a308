#pragma once

#include "platform/scene/Component.h"

namespace platform {

// Marks where the game listens from. Sounds are not positioned, so the listener only carries the engine-wide
// master volume and pause.
class AudioListener : public Copyable<AudioListener> {
public:
    // Master volume of the current engine, >= 0.
    static float Volume();
    static void SetVolume(float volume);
    static bool Pause();
    static void SetPause(bool paused);
};

} // namespace platform
