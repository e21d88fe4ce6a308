/*
 * Holds PCM clips whose samples are either given up front or made by a callback on first need.
 * Both kinds settle their frame count, channels and rate in the constructor, and a filled sample
 * buffer has exactly frames times channels values, which lets Sample index it after one bounds
 * check. Data and Sample go through Prepare, so a lazy clip is filled on whichever thread needs it
 * first.
 */
#include "platform/audio/AudioClip.h"

#include "platform/scene/Log.h"

#include <cassert>

namespace platform {

AudioClip::AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency)
    : m_name(std::move(name)), m_data(std::move(interleaved)), m_channels(channels), m_frequency(frequency) {
    assert(channels > 0 && "an audio clip needs at least one channel");
    assert(frequency > 0 && "an audio clip needs a positive sample rate");
    // Drops a trailing partial frame: 7 values in stereo give 3 frames, and the buffer is cut to
    // 6.
    m_frames = static_cast<int64_t>(m_data.size()) / m_channels;
    m_data.resize(static_cast<size_t>(m_frames * m_channels));
}

AudioClip::AudioClip(std::string name, int64_t frames, int channels, int frequency, Synthesis synthesis)
    : m_name(std::move(name)), m_channels(channels), m_frequency(frequency),
      m_frames(std::max<int64_t>(frames, 0)), m_synthesis(std::move(synthesis)), m_prepared(false) {
    assert(channels > 0 && "an audio clip needs at least one channel");
    assert(frequency > 0 && "an audio clip needs a positive sample rate");
    assert(m_synthesis && "a lazy audio clip needs its synthesis");
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency) {
    return std::make_shared<AudioClip>(std::move(name), std::move(interleaved), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, std::span<const int16_t> interleaved,
                                                int channels, int frequency) {
    std::vector<float> data(interleaved.size());
    for (size_t i = 0; i < interleaved.size(); ++i) {
        // -32768 maps to -1.0 and 32767 to just under 1.0.
        data[i] = static_cast<float>(interleaved[i]) / 32768.0f;
    }
    return Create(std::move(name), std::move(data), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::CreateLazy(std::string name, int64_t frames, int channels,
                                                 int frequency, Synthesis synthesis) {
    return std::make_shared<AudioClip>(std::move(name), frames, channels, frequency, std::move(synthesis));
}

void AudioClip::Prepare() const {
    if (IsPrepared()) {
        return;
    }
    // Threads that arrive together wait here until one has filled the buffer. If the synthesis
    // throws, the flag stays unset and a later call tries again.
    std::call_once(m_once, [this] {
        std::vector<float> data = m_synthesis();
        const auto expected = static_cast<size_t>(m_frames * m_channels);
        if (data.size() != expected) {
            // The declared length is what players of the clip have been told; keep it, but say so.
            Log::Warning("audio clip " + m_name + " was made with " +
                         std::to_string(data.size() / m_channels) + " frames, not its declared " +
                         std::to_string(m_frames));
        }
        data.resize(expected, 0.0f);
        m_data = std::move(data);
        // Stored last with release order, so a thread that sees true in IsPrepared also sees the
        // filled m_data.
        m_prepared.store(true, std::memory_order_release);
    });
}

std::span<const float> AudioClip::Data() const {
    Prepare();
    return m_data;
}

float AudioClip::Sample(int64_t frame, int channel) const {
    // Checked before Prepare, so an out-of-range read does not make a lazy clip.
    if (frame < 0 || frame >= m_frames || channel < 0 || channel >= m_channels) {
        return 0.0f;
    }
    Prepare();
    return m_data[static_cast<size_t>(frame * m_channels + channel)];
}

} // namespace platform
