#pragma once

#include "platform/audio/AudioMixerBackend.h"

#include <vector>

namespace platform {

// Advances playback and throws the sound away. The default buffer of 800 frames at 48 kHz is exactly one
// headless frame (1/60 s), so headless playback ends on the frame a device would end it. Nobody hears it, so
// by default no clip is read (lazy clips are never made); a test that listens switches listening on and
// reads the mixed buffer.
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
    bool Heard() const override { return m_listening; }

    // The last mixed buffer (interleaved stereo): silence from the clips unless listening.
    const std::vector<float>& LastBuffer() const { return m_buffer; }
    void SetListening(bool listening);
    int BuffersRendered() const { return m_buffersRendered; }

private:
    AudioMixer* m_mixer = nullptr;
    std::vector<float> m_buffer;
    int m_sampleRate;
    int m_bufferFrames;
    double m_pending = 0.0;
    int m_buffersRendered = 0;
    bool m_listening = false;
};

} // namespace platform
