/*
 * Stands in for an audio device by rendering the mixer into a scratch buffer as game time passes.
 * Open attaches the mixer and clears leftover time, Advance renders, and after Close Advance does
 * nothing.
 */
#include "platform/audio/NullAudioMixer.h"

#include "platform/audio/AudioMixer.h"

#include <cassert>

namespace platform {

namespace {
// Frame times are floats; without slack a 1/60 s frame could fall a hair short of a 1/60 s buffer.
constexpr double kSlackSeconds = 1e-6;
} // namespace

NullAudioMixer::NullAudioMixer(int sampleRate, int bufferFrames)
    : m_buffer(static_cast<size_t>(bufferFrames) * AudioMixer::kChannels, 0.0f), m_sampleRate(sampleRate),
      m_bufferFrames(bufferFrames) {
    assert(sampleRate > 0 && bufferFrames > 0 && "the null mixer needs a positive rate and buffer size");
}

bool NullAudioMixer::Open(AudioMixer& mixer) {
    m_mixer = &mixer;
    m_pending = 0.0;
    return true;
}

void NullAudioMixer::Close() {
    m_mixer = nullptr;
}

void NullAudioMixer::SetListening(bool listening) {
    m_listening = listening;
    if (m_mixer != nullptr) {
        m_mixer->SetDiscarding(!listening);
    }
}

void NullAudioMixer::Advance(double deltaSeconds) {
    if (m_mixer == nullptr || deltaSeconds <= 0.0) {
        return;
    }
    const double bufferSeconds = static_cast<double>(m_bufferFrames) / m_sampleRate;
    m_pending += deltaSeconds;
    // Only whole buffers are rendered and the rest waits: with 1/60 s buffers, 0.04 s renders two
    // and leaves about 0.0067 s. The slack can take m_pending a hair below zero, which the next
    // frame makes up.
    while (m_pending + kSlackSeconds >= bufferSeconds) {
        m_mixer->Render(m_buffer.data(), m_bufferFrames);
        m_pending -= bufferSeconds;
        ++m_buffersRendered;
    }
}

} // namespace platform
