#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Immutable PCM sound: interleaved float samples in [-1, 1]. Immutable so that the audio thread can read a
// playing clip while the main thread holds it without any lock.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency);

    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency);
    static std::shared_ptr<AudioClip> FromInt16(std::string name, std::span<const int16_t> interleaved,
                                                int channels, int frequency);

    const std::string& Name() const { return m_name; }
    int Channels() const { return m_channels; }
    int Frequency() const { return m_frequency; }
    // Sample frames per channel.
    int64_t Samples() const { return m_frames; }
    float Length() const { return static_cast<float>(static_cast<double>(m_frames) / m_frequency); }
    std::span<const float> Data() const { return m_data; }
    // Sample of one channel at a frame; out-of-range frames read as silence.
    float Sample(int64_t frame, int channel) const;

private:
    std::string m_name;
    std::vector<float> m_data;
    int m_channels = 1;
    int m_frequency = 44100;
    int64_t m_frames = 0;
};

} // namespace platform
