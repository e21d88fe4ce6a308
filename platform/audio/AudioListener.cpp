/*
 * Forwards the static volume and pause calls to the audio system's mixer, and registers the
 * component as the listener while it is enabled.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace platform {

float AudioListener::Volume() {
    return AudioSystem::Get().Mixer().MasterVolume();
}

void AudioListener::SetVolume(float volume) {
    AudioSystem::Get().Mixer().SetMasterVolume(volume);
}

bool AudioListener::Pause() {
    return AudioSystem::Get().Mixer().Paused();
}

void AudioListener::SetPause(bool paused) {
    AudioSystem::Get().Mixer().SetPaused(paused);
}

void AudioListener::OnEnable() {
    AudioSystem::Get().SetListener(this);
}

void AudioListener::OnDisable() {
    // Find is checked for null, so nothing is cleared when no audio system exists.
    if (AudioSystem* audio = AudioSystem::Find()) {
        audio->ClearListener(this);
    }
}

void AudioListener::OnDestroy() {
    OnDisable();
}

} // namespace platform
