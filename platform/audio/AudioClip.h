#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Immutable PCM sound: interleaved float samples in [-1, 1]. Immutable so that the audio thread can read a
// playing clip while the main thread holds it without any lock.
//
// A lazy clip knows its name, format and length from the start and makes its samples on first need (the
// mixer asks on the main thread when it starts playing one it will be heard), so a run that never hears a
// sound never pays for making it.
class AudioClip {
public:
    // The samples of a lazy clip; padded with silence or cut to the declared length.
    using Synthesis = std::function<std::vector<float>()>;

    AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency);
    AudioClip(std::string name, int64_t frames, int channels, int frequency, Synthesis synthesis);

    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency);
    static std::shared_ptr<AudioClip> FromInt16(std::string name, std::span<const int16_t> interleaved,
                                                int channels, int frequency);
    static std::shared_ptr<AudioClip> CreateLazy(std::string name, int64_t frames, int channels,
                                                 int frequency, Synthesis synthesis);

    const std::string& Name() const { return m_name; }
    int Channels() const { return m_channels; }
    int Frequency() const { return m_frequency; }
    // Sample frames per channel.
    int64_t Samples() const { return m_frames; }
    float Length() const { return static_cast<float>(static_cast<double>(m_frames) / m_frequency); }
    // Makes a lazy clip's samples now (once; safe from any thread).
    void Prepare() const;
    bool IsPrepared() const { return m_prepared.load(std::memory_order_acquire); }
    std::span<const float> Data() const;
    // Sample of one channel at a frame; out-of-range frames read as silence.
    float Sample(int64_t frame, int channel) const;

private:
    std::string m_name;
    mutable std::vector<float> m_data;
    int m_channels = 1;
    int m_frequency = 44100;
    int64_t m_frames = 0;
    Synthesis m_synthesis;
    mutable std::once_flag m_once;
    mutable std::atomic<bool> m_prepared{true};
};

} // namespace platform
