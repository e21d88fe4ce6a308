#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

#include <memory>

namespace platform {

// Plays clips through the engine's mixer: one main voice (Play, loop, time) plus any number of overlapping
// one-shots. Volume, pitch, mute and pause apply to all of them. Disabling or destroying the source stops it.
// A source placed in the world (SetSpatial) fades with its distance from the active AudioListener: full
// volume up to the rolloff's near distance, then as near / distance, faded out to silence at the far one.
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
    bool Spatial() const { return m_spatial; }
    void SetSpatial(bool spatial);
    float NearDistance() const { return m_nearDistance; }
    float FarDistance() const { return m_farDistance; }
    // near > 0, far > near.
    void SetRolloff(float nearDistance, float farDistance);
    // The mixer's voice group of its sounds (AudioMixer::SetGroupLimit); takes effect at the next Play.
    int Group() const { return m_group; }
    void SetGroup(int group) { m_group = group; }
    // The distance fall-off heard at `listener`, in [0, 1]; 1 for a source that is not spatial.
    float AttenuationAt(const Vector3& listener) const;
    // Recomputes the fall-off from the listener's position (the audio system does, once a frame).
    void UpdateAttenuation(const Vector3& listener);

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
    // The fall-off a voice starting now gets, and the audio system's tracking of spatial voices.
    float StartAttenuation();
    void Untrack();

    std::shared_ptr<AudioClip> m_clip;
    VoiceId m_voice = 0;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_mute = false;
    bool m_paused = false;
    bool m_spatial = false;
    bool m_tracked = false;
    float m_nearDistance = 1.0f;
    float m_farDistance = 500.0f;
    int m_group = 0;
};

} // namespace platform
