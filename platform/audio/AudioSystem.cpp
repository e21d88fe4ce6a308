/*
 * Ties one mixer and its output backend to an engine's frame loop. The system lives in the
 * engine's services: Of creates it on demand, while Find and DspTime leave an engine without audio
 * as it is. The constructor installs a silent backend before hooking Step into the end of the
 * frame, so Step has a backend from the start. Sources and listeners are held as plain pointers
 * and must remove themselves.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioMixer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace platform {

AudioSystem::AudioSystem(Engine& engine) : m_engine(engine) {
    SetBackend(std::make_unique<NullAudioMixer>());
    m_hookToken = engine.AddFrameHook(FramePhase::EndOfFrame, [this] { Step(Time::UnscaledDeltaTime()); });
}

AudioSystem::~AudioSystem() {
    // Unhooking first means no Step can run on a closed backend. Closing comes while m_mixer,
    // which the backend renders from, still exists.
    m_engine.RemoveFrameHook(m_hookToken);
    m_backend->Close();
}

AudioSystem& AudioSystem::Get() {
    return Of(Engine::Require());
}

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (AudioSystem* existing = engine.Services().Get<AudioSystem>()) {
        return *existing;
    }
    return engine.Services().Emplace<AudioSystem>(engine);
}

AudioSystem* AudioSystem::Find() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->Services().Get<AudioSystem>() : nullptr;
}

double AudioSystem::DspTime() {
    AudioSystem* audio = Find();
    return audio != nullptr ? audio->m_mixer.DspTime() : 0.0;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioMixerBackend> backend) {
    // The old backend lets go of the shared mixer before the new one's rate and mode are applied.
    if (m_backend) {
        m_backend->Close();
    }
    m_mixer.SetSampleRate(backend->SampleRate());
    // Before the device opens: a heard backend needs the playing clips made before its thread mixes them.
    m_mixer.SetDiscarding(!backend->Heard());
    if (!backend->Open(m_mixer)) {
        Log::Warning("audio device unavailable, playing silently");
        backend = std::make_unique<NullAudioMixer>();
        // The failed backend's rate and discard mode were already applied, so both are set again
        // for the replacement.
        m_mixer.SetSampleRate(backend->SampleRate());
        m_mixer.SetDiscarding(!backend->Heard());
        backend->Open(m_mixer);
    }
    m_backend = std::move(backend);
}

void AudioSystem::Step(double deltaSeconds) {
    // Fall-off is updated before Advance so that the buffers rendered there use this frame's
    // positions. Without a listener, sources keep their last value.
    if (const Vector3* listener = ListenerPosition()) {
        for (AudioSource* source : m_spatialSources) {
            source->UpdateAttenuation(*listener);
        }
    }
    m_backend->Advance(deltaSeconds);
    m_mixer.CollectFinished();
}

void AudioSystem::SetListener(const AudioListener* listener) {
    m_listener = listener;
}

void AudioSystem::ClearListener(const AudioListener* listener) {
    // If A and then B were enabled, disabling A must leave B as the listener.
    if (m_listener == listener) {
        m_listener = nullptr;
    }
}

const Vector3* AudioSystem::ListenerPosition() {
    if (m_listener == nullptr) {
        return nullptr;
    }
    m_listenerPosition = m_listener->GetTransform()->Position();
    // Points into this object, so the next call overwrites the value a caller still holds.
    return &*m_listenerPosition;
}

void AudioSystem::TrackSpatial(AudioSource* source) {
    m_spatialSources.push_back(source);
}

void AudioSystem::UntrackSpatial(AudioSource* source) {
    // The last entry fills the gap, so order is not kept: removing A from A, B, C leaves C, B.
    auto it = std::find(m_spatialSources.begin(), m_spatialSources.end(), source);
    if (it != m_spatialSources.end()) {
        *it = m_spatialSources.back();
        m_spatialSources.pop_back();
    }
}

} // namespace platform
