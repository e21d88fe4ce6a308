#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

AudioMixer::AudioMixer(int sampleRate, int maxVoices)
    : m_voices(static_cast<size_t>(maxVoices)), m_sampleRate(sampleRate) {
    assert(sampleRate > 0 && "the mixer needs a positive sample rate");
    m_filters.reserve(8);
}

int AudioMixer::SampleRate() const {
    std::lock_guard lock(m_mutex);
    return m_sampleRate;
}

void AudioMixer::SetSampleRate(int sampleRate) {
    assert(sampleRate > 0 && "the mixer needs a positive sample rate");
    std::lock_guard lock(m_mutex);
    m_sampleRate = sampleRate;
}

VoiceId AudioMixer::Play(const VoiceStart& start) {
    if (!start.Clip || start.Clip->Samples() == 0) {
        return 0;
    }
    if (!Discarding()) {
        // Made here, before the mixing thread can reach the clip.
        start.Clip->Prepare();
    }
    std::lock_guard lock(m_mutex);
    auto free = std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.Id == 0; });
    if (free == m_voices.end()) {
        return 0;
    }
    free->Id = m_nextVoice++;
    free->Clip = start.Clip;
    free->Owner = start.Owner;
    free->Position = std::max(0.0, start.StartSeconds) * start.Clip->Frequency();
    free->Volume = start.Volume;
    free->VolumeScale = start.VolumeScale;
    free->Pitch = start.Pitch;
    free->Loop = start.Loop;
    free->Paused = start.Paused;
    free->Finished = false;
    return free->Id;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
    if (voice == 0) {
        return nullptr;
    }
    auto it =
        std::find_if(m_voices.begin(), m_voices.end(), [voice](const Voice& v) { return v.Id == voice; });
    return it == m_voices.end() ? nullptr : &*it;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const {
    return const_cast<AudioMixer*>(this)->Find(voice);
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = Find(voice)) {
        v->Finished = true;
    }
}

void AudioMixer::StopOwner(uint64_t owner) {
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices) {
        if (v.Id != 0 && v.Owner == owner) {
            v.Finished = true;
        }
    }
}

void AudioMixer::SetOwnerParams(uint64_t owner, float volume, float pitch, bool paused) {
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices) {
        if (v.Id != 0 && v.Owner == owner) {
            v.Volume = volume;
            v.Pitch = pitch;
            v.Paused = paused;
        }
    }
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = Find(voice)) {
        v->Loop = loop;
    }
}

void AudioMixer::SetPosition(VoiceId voice, double seconds) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = Find(voice)) {
        v->Position =
            std::clamp(seconds * v->Clip->Frequency(), 0.0, static_cast<double>(v->Clip->Samples()));
    }
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(m_mutex);
    const Voice* v = Find(voice);
    return v != nullptr && !v->Finished && !v->Paused;
}

bool AudioMixer::IsOwnerPlaying(uint64_t owner) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(), [owner](const Voice& v) {
        return v.Id != 0 && v.Owner == owner && !v.Finished && !v.Paused;
    });
}

double AudioMixer::Position(VoiceId voice) const {
    std::lock_guard lock(m_mutex);
    const Voice* v = Find(voice);
    return v == nullptr ? 0.0 : v->Position / v->Clip->Frequency();
}

int AudioMixer::ActiveVoiceCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(),
                                          [](const Voice& v) { return v.Id != 0 && !v.Finished; }));
}

void AudioMixer::CollectFinished() {
    // Declared before the lock so the clips are released after it is dropped.
    std::vector<std::shared_ptr<const AudioClip>> released;
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices) {
        if (v.Id != 0 && v.Finished) {
            v.Id = 0;
            released.push_back(std::move(v.Clip));
        }
    }
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(m_mutex);
    m_masterVolume = std::max(0.0f, volume);
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(m_mutex);
    return m_masterVolume;
}

void AudioMixer::SetPaused(bool paused) {
    std::lock_guard lock(m_mutex);
    m_paused = paused;
}

bool AudioMixer::Paused() const {
    std::lock_guard lock(m_mutex);
    return m_paused;
}

void AudioMixer::SetDiscarding(bool discarding) {
    std::vector<std::shared_ptr<const AudioClip>> playing;
    {
        std::lock_guard lock(m_mutex);
        if (m_discarding && !discarding) {
            for (const Voice& v : m_voices) {
                if (v.Id != 0 && !v.Finished) {
                    playing.push_back(v.Clip);
                }
            }
        }
        // Heard again only once the clips are made, so the mixing thread never makes one.
        m_discarding = true;
    }
    for (const auto& clip : playing) {
        clip->Prepare();
    }
    std::lock_guard lock(m_mutex);
    m_discarding = discarding;
}

bool AudioMixer::Discarding() const {
    std::lock_guard lock(m_mutex);
    return m_discarding;
}

int AudioMixer::AddFilter(AudioFilter filter) {
    std::lock_guard lock(m_mutex);
    int token = m_nextFilter++;
    m_filters.push_back({token, std::move(filter)});
    return token;
}

void AudioMixer::RemoveFilter(int token) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_filters, [token](const FilterEntry& f) { return f.Token == token; });
}

void AudioMixer::Render(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    std::lock_guard lock(m_mutex);
    if (!m_paused) {
        for (Voice& v : m_voices) {
            if (v.Id == 0 || v.Finished || v.Paused) {
                continue;
            }
            const double rateRatio = static_cast<double>(v.Clip->Frequency()) / m_sampleRate;
            if (m_discarding) {
                AdvanceVoice(v, frames, rateRatio);
            } else {
                MixVoice(v, out, frames, rateRatio, m_masterVolume);
            }
        }
    }
    int64_t rendered = m_renderedFrames.load(std::memory_order_relaxed) + frames;
    m_renderedFrames.store(rendered, std::memory_order_release);
    double dspTime = static_cast<double>(rendered) / m_sampleRate;
    m_dspTime.store(dspTime, std::memory_order_release);
    std::span<float> buffer(out, static_cast<size_t>(frames) * kChannels);
    for (FilterEntry& f : m_filters) {
        f.Filter(buffer, kChannels, dspTime);
    }
}

// Where MixVoice would leave the voice, without reading its clip.
void AudioMixer::AdvanceVoice(Voice& voice, int frames, double rateRatio) {
    const double length = static_cast<double>(voice.Clip->Samples());
    voice.Position += std::max(0.0f, voice.Pitch) * rateRatio * frames;
    if (voice.Position < length) {
        return;
    }
    if (voice.Loop) {
        voice.Position = std::fmod(voice.Position, length);
    } else {
        voice.Finished = true;
    }
}

// Linear interpolation between neighbouring frames; mono is spread to both sides, extra channels are dropped.
void AudioMixer::MixVoice(Voice& voice, float* out, int frames, double rateRatio, float master) {
    const AudioClip& clip = *voice.Clip;
    const double length = static_cast<double>(clip.Samples());
    const double step = std::max(0.0f, voice.Pitch) * rateRatio;
    const float gain = voice.Volume * voice.VolumeScale * master;
    const int right = clip.Channels() > 1 ? 1 : 0;
    for (int f = 0; f < frames; ++f) {
        if (voice.Position >= length) {
            if (!voice.Loop) {
                voice.Finished = true;
                return;
            }
            voice.Position = std::fmod(voice.Position, length);
        }
        auto i0 = static_cast<int64_t>(voice.Position);
        int64_t i1 = i0 + 1 < clip.Samples() ? i0 + 1 : (voice.Loop ? 0 : i0);
        float t = static_cast<float>(voice.Position - static_cast<double>(i0));
        float l = clip.Sample(i0, 0) + (clip.Sample(i1, 0) - clip.Sample(i0, 0)) * t;
        float r = clip.Sample(i0, right) + (clip.Sample(i1, right) - clip.Sample(i0, right)) * t;
        out[2 * f] += l * gain;
        out[2 * f + 1] += r * gain;
        voice.Position += step;
    }
    if (voice.Position >= length && !voice.Loop) {
        voice.Finished = true;
    }
}

} // namespace platform
