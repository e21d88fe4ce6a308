#pragma once

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioMixerBackend.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform {

class AudioListener;
class AudioSource;
class Engine;

// The audio of one Engine: the mixer and the backend it plays through (the null mixer until a device backend
// is set). At the end of every frame the backend advances by the unscaled frame time and finished voices are
// collected, after the spatial sources' fall-off has been brought up to where they and the listener stand.
class AudioSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current engine's audio, made on first use.
    static AudioSystem& Get();
    static AudioSystem& Of(Engine& engine);
    // The current engine's audio if anything made it yet.
    static AudioSystem* Find();
    // The audio clock in seconds: whole buffers mixed so far.
    static double DspTime();

    AudioMixer& Mixer() { return m_mixer; }
    AudioMixerBackend& Backend() { return *m_backend; }
    // A backend that fails to open is logged and replaced by the null mixer.
    void SetBackend(std::unique_ptr<AudioMixerBackend> backend);

    void Step(double deltaSeconds);

    // The listener spatial sources are heard from: the last one enabled. Without one nothing fades.
    void SetListener(const AudioListener* listener);
    void ClearListener(const AudioListener* listener);
    // Where the listener stood at the last update, or null without one.
    const Vector3* ListenerPosition();
    // Spatial sources with sounds started, whose fall-off follows them every frame.
    void TrackSpatial(AudioSource* source);
    void UntrackSpatial(AudioSource* source);

private:
    Engine& m_engine;
    AudioMixer m_mixer;
    std::unique_ptr<AudioMixerBackend> m_backend;
    int m_hookToken = 0;
    const AudioListener* m_listener = nullptr;
    std::optional<Vector3> m_listenerPosition;
    std::vector<AudioSource*> m_spatialSources;
};

} // namespace platform
