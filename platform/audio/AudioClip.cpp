#include "platform/audio/AudioClip.h"

#include <cassert>

namespace platform {

AudioClip::AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency)
    : m_name(std::move(name)), m_data(std::move(interleaved)), m_channels(channels), m_frequency(frequency) {
    assert(channels > 0 && "an audio clip needs at least one channel");
    assert(frequency > 0 && "an audio clip needs a positive sample rate");
    m_frames = static_cast<int64_t>(m_data.size()) / m_channels;
    m_data.resize(static_cast<size_t>(m_frames * m_channels));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency) {
    return std::make_shared<AudioClip>(std::move(name), std::move(interleaved), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, std::span<const int16_t> interleaved,
                                                int channels, int frequency) {
    std::vector<float> data(interleaved.size());
    for (size_t i = 0; i < interleaved.size(); ++i) {
        data[i] = static_cast<float>(interleaved[i]) / 32768.0f;
    }
    return Create(std::move(name), std::move(data), channels, frequency);
}

float AudioClip::Sample(int64_t frame, int channel) const {
    if (frame < 0 || frame >= m_frames || channel < 0 || channel >= m_channels) {
        return 0.0f;
    }
    return m_data[static_cast<size_t>(frame * m_channels + channel)];
}

} // namespace platform
