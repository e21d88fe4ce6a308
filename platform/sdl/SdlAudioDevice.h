#pragma once

#include "platform/audio/AudioMixerBackend.h"

#include <memory>
#include <string>

#include <SDL.h>

namespace platform {
class AudioSystem;
} // namespace platform

namespace platform::sdl {

// Plays the engine's mixer through an SDL audio device: SDL's audio thread pulls whole buffers from
// AudioMixer::Render, so the audio clock advances in buffers.
class SdlAudioDevice final : public AudioMixerBackend {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kBufferFrames = 1024;

    // Opens the default device (silent until Open); null with the reason when there is none.
    static std::unique_ptr<SdlAudioDevice> TryCreate(std::string& reason);
    // Plays the audio system through a new device; without one, logs one line and leaves the null mixer.
    // Returns the installed device, or null.
    static const SdlAudioDevice* InstallInto(AudioSystem& audio);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Open(AudioMixer& mixer) override;
    void Close() override;
    void Advance(double deltaSeconds) override { (void)deltaSeconds; }
    int SampleRate() const override { return m_sampleRate; }
    int BufferFrames() const override { return m_bufferFrames; }

private:
    SdlAudioDevice() = default;
    static void Pull(void* user, Uint8* stream, int length);

    SDL_AudioDeviceID m_device = 0;
    // Written only while the device is locked; read by the audio thread.
    AudioMixer* m_mixer = nullptr;
    int m_sampleRate = kSampleRate;
    int m_bufferFrames = kBufferFrames;
};

} // namespace platform::sdl
