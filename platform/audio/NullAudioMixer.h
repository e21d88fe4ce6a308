#pragma once

#include "platform/audio/AudioMixerBackend.h"

#include <vector>

namespace platform {

// Mixes into a scratch buffer and throws the sound away. The default buffer of 800 frames at 48 kHz is
// exactly one headless frame (1/60 s), so headless playback ends on the frame a device would end it.
class NullAudioMixer : public AudioMixerBackend {
public:
    static constexpr int kDefaultSampleRate = 48000;
    static constexpr int kDefaultBufferFrames = 800;

    explicit NullAudioMixer(int sampleRate = kDefaultSampleRate, int bufferFrames = kDefaultBufferFrames);

    bool Open(AudioMixer& mixer) override;
    void Close() override;
    void Advance(double deltaSeconds) override;
    int SampleRate() const override { return m_sampleRate; }
    int BufferFrames() const override { return m_bufferFrames; }

    // The last mixed buffer (interleaved stereo), for tests that listen.
    const std::vector<float>& LastBuffer() const { return m_buffer; }
    int BuffersRendered() const { return m_buffersRendered; }

private:
    AudioMixer* m_mixer = nullptr;
    std::vector<float> m_buffer;
    int m_sampleRate;
    int m_bufferFrames;
    double m_pending = 0.0;
    int m_buffersRendered = 0;
};

} // namespace platform
