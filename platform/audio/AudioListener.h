#pragma once

#include "platform/scene/Component.h"

namespace platform {

// Marks where the game listens from: spatial audio sources fade with their distance from the enabled
// listener. It also carries the engine-wide master volume and pause.
class AudioListener : public Copyable<AudioListener> {
public:
    // Master volume of the current engine, >= 0.
    static float Volume();
    static void SetVolume(float volume);
    static bool Pause();
    static void SetPause(bool paused);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

} // namespace platform
