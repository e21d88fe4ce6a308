#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Component.h"

#include <memory>

namespace platform {

// Plays clips through the engine's mixer: one main voice (Play, loop, time) plus any number of overlapping
// one-shots. Volume, pitch, mute and pause apply to all of them. Disabling or destroying the source stops it.
class AudioSource : public Copyable<AudioSource> {
public:
    AudioSource() = default;
    // Copies the settings, not the playing voices.
    AudioSource(const AudioSource& other);

    // Plays the clip when the source becomes enabled.
    bool PlayOnAwake = false;

    const std::shared_ptr<AudioClip>& Clip() const { return m_clip; }
    void SetClip(std::shared_ptr<AudioClip> clip) { m_clip = std::move(clip); }
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop);
    // Clamped to [0, 1].
    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    // Playback speed factor, clamped to [0, 3]; 2 plays a clip in half its length an octave higher.
    float Pitch() const { return m_pitch; }
    void SetPitch(float pitch);
    bool Mute() const { return m_mute; }
    void SetMute(bool mute);

    // Restarts the clip from the beginning.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    bool IsPaused() const { return m_paused; }
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // The clip or a one-shot is sounding (paused voices do not count).
    bool IsPlaying() const;

    // Position of the clip in seconds.
    float Time() const;
    void SetTime(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Mixer looks the engine's audio up; StartMixer makes it when a sound is about to start.
    AudioMixer* Mixer() const;
    AudioMixer* StartMixer() const;
    void ApplyParams();
    bool CanPlay(const char* what) const;

    std::shared_ptr<AudioClip> m_clip;
    VoiceId m_voice = 0;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_mute = false;
    bool m_paused = false;
};

} // namespace platform
