/*
 * Turns a component's sound settings into calls on the engine's mixer. Volume, pitch, mute and
 * pause are stored, then pushed under the component's Id(), so they reach the main voice and the
 * one-shots together, while loop and time go through m_voice alone. Play and PlayOneShot pass
 * CanPlay first, which creates the AudioSystem if needed; the setters merely look it up. Starting
 * a spatial sound registers the source with the system, and Stop removes it again.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"

#include <cassert>

namespace platform {

// m_voice, m_paused and m_tracked keep their defaults. A copied m_tracked would make
// StartAttenuation skip registering the new source.
AudioSource::AudioSource(const AudioSource& other)
    : Copyable<AudioSource>(other), PlayOnAwake(other.PlayOnAwake), m_clip(other.m_clip),
      m_volume(other.m_volume), m_pitch(other.m_pitch), m_loop(other.m_loop), m_mute(other.m_mute),
      m_spatial(other.m_spatial), m_nearDistance(other.m_nearDistance), m_farDistance(other.m_farDistance),
      m_group(other.m_group) {}

AudioMixer* AudioSource::Mixer() const {
    AudioSystem* audio = AudioSystem::Find();
    return audio != nullptr ? &audio->Mixer() : nullptr;
}

AudioMixer* AudioSource::StartMixer() const {
    Engine* engine = Engine::Current();
    return engine != nullptr ? &AudioSystem::Of(*engine).Mixer() : nullptr;
}

void AudioSource::ApplyParams() {
    if (AudioMixer* mixer = Mixer()) {
        // Mute is sent as volume 0 while m_volume stays as set, so unmuting brings the old level
        // back.
        mixer->SetOwnerParams(Id(), m_mute ? 0.0f : m_volume, m_pitch, m_paused);
    }
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
    if (AudioMixer* mixer = Mixer()) {
        mixer->SetLoop(m_voice, loop);
    }
}

void AudioSource::SetVolume(float volume) {
    m_volume = Mathf::Clamp01(volume);
    ApplyParams();
}

void AudioSource::SetPitch(float pitch) {
    m_pitch = Mathf::Clamp(pitch, 0.0f, 3.0f);
    ApplyParams();
}

void AudioSource::SetMute(bool mute) {
    m_mute = mute;
    ApplyParams();
}

void AudioSource::SetSpatial(bool spatial) {
    m_spatial = spatial;
    if (!spatial) {
        // The per-frame update no longer reaches an untracked source, so its last fall-off has to
        // be replaced by full level here.
        Untrack();
        if (AudioMixer* mixer = Mixer()) {
            mixer->SetOwnerAttenuation(Id(), 1.0f);
        }
    }
}

void AudioSource::SetRolloff(float nearDistance, float farDistance) {
    // far > near keeps the divisor in AttenuationAt above zero.
    assert(nearDistance > 0.0f && farDistance > nearDistance && "a rolloff needs 0 < near < far");
    m_nearDistance = nearDistance;
    m_farDistance = farDistance;
}

float AudioSource::AttenuationAt(const Vector3& listener) const {
    if (!m_spatial) {
        return 1.0f;
    }
    const float distance = Vector3::Distance(GetTransform()->Position(), listener);
    if (distance <= m_nearDistance) {
        return 1.0f;
    }
    if (distance >= m_farDistance) {
        return 0.0f;
    }
    // Inverse distance, and a fade over the far range so the sound ends at the far distance, not abruptly.
    const float fade = (m_farDistance - distance) / (m_farDistance - m_nearDistance);
    // The doubled fade stays at 1 until halfway between near and far. With near 10 and far 110,
    // distance 20 gives 10/20 * 1 = 0.5, while distance 100 has fade 0.1 and gives 0.1 * 0.2 =
    // 0.02.
    return m_nearDistance / distance * Mathf::Clamp01(fade * 2.0f);
}

void AudioSource::UpdateAttenuation(const Vector3& listener) {
    if (AudioMixer* mixer = Mixer()) {
        mixer->SetOwnerAttenuation(Id(), AttenuationAt(listener));
    }
}

float AudioSource::StartAttenuation() {
    if (!m_spatial) {
        return 1.0f;
    }
    AudioSystem& audio = AudioSystem::Get();
    // The flag keeps the source in the list once however many sounds it starts, as TrackSpatial
    // does not look for duplicates.
    if (!m_tracked) {
        audio.TrackSpatial(this);
        m_tracked = true;
    }
    const Vector3* listener = audio.ListenerPosition();
    return listener != nullptr ? AttenuationAt(*listener) : 1.0f;
}

void AudioSource::Untrack() {
    if (!m_tracked) {
        return;
    }
    m_tracked = false;
    if (AudioSystem* audio = AudioSystem::Find()) {
        audio->UntrackSpatial(this);
    }
}

bool AudioSource::CanPlay(const char* what) const {
    if (GetGameObject() == nullptr || !IsActiveAndEnabled()) {
        Log::Warning(std::string("cannot ") + what + " on a disabled audio source: " + GetName());
        return false;
    }
    // Creates the audio system as a side effect, which is why Play and PlayOneShot can dereference
    // Mixer() afterwards without a test.
    return StartMixer() != nullptr;
}

void AudioSource::Play() {
    if (!m_clip || !CanPlay("play")) {
        return;
    }
    AudioMixer& mixer = *Mixer();
    // Stops the main voice alone, so one-shots carry on; ApplyParams then lifts a pause from them
    // too.
    mixer.Stop(m_voice);
    m_paused = false;
    ApplyParams();
    m_voice = mixer.Play({m_clip, Id(), m_mute ? 0.0f : m_volume, 1.0f, m_pitch, m_loop, false, 0.0, m_group,
                          StartAttenuation()});
}

void AudioSource::Stop() {
    m_paused = false;
    m_voice = 0;
    // The audio system holds a plain pointer to this source, so it must be taken off the list
    // before the source goes away.
    Untrack();
    if (AudioMixer* mixer = Mixer()) {
        mixer->StopOwner(Id());
    }
}

void AudioSource::Pause() {
    m_paused = true;
    ApplyParams();
}

void AudioSource::UnPause() {
    m_paused = false;
    ApplyParams();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("PlayOneShot was called with a null audio clip");
        return;
    }
    if (!CanPlay("play a one-shot")) {
        return;
    }
    const float attenuation = StartAttenuation();
    // Passing m_paused makes a one-shot started during a pause begin paused. volumeScale travels
    // apart from the source's volume, which ApplyParams later resends alone.
    Mixer()->Play({std::move(clip), Id(), m_mute ? 0.0f : m_volume, volumeScale, m_pitch, false, m_paused,
                   0.0, m_group, attenuation});
}

bool AudioSource::IsPlaying() const {
    AudioMixer* mixer = Mixer();
    return mixer != nullptr && mixer->IsOwnerPlaying(Id());
}

float AudioSource::Time() const {
    AudioMixer* mixer = Mixer();
    return mixer != nullptr ? static_cast<float>(mixer->Position(m_voice)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (AudioMixer* mixer = Mixer()) {
        mixer->SetPosition(m_voice, seconds);
    }
}

void AudioSource::OnEnable() {
    if (PlayOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

} // namespace platform
