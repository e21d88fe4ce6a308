/*
 * Turns a fixed table of voices into stereo buffers. Play takes the lowest free slot and links it
 * to its owner's chain; Stop, or reaching the end of a clip while rendering, only marks the voice
 * finished, and the slot stays taken until CollectFinished frees it. Render picks the audible
 * voices, mixes or merely advances them, limits the sum, moves the clock on and then runs the
 * filters. The private helpers rely on their caller holding m_mutex.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>

namespace platform {

AudioMixer::AudioMixer(int sampleRate, int maxVoices)
    : m_voices(static_cast<size_t>(maxVoices)), m_sampleRate(sampleRate) {
    assert(sampleRate > 0 && "the mixer needs a positive sample rate");
    m_filters.reserve(8);
    m_groupLimits.reserve(8);
    m_groupScratch.reserve(static_cast<size_t>(maxVoices));
    m_slotOfVoice.reserve(static_cast<size_t>(maxVoices));
    m_firstOfOwner.reserve(static_cast<size_t>(maxVoices));
    // Ascending order is already a min-heap.
    m_freeSlots.reserve(static_cast<size_t>(maxVoices));
    for (int i = 0; i < maxVoices; ++i) {
        m_freeSlots.push_back(i);
    }
}

// Walks the owner's chain from its newest voice; the visitor returns true to stop early. An owner
// without voices is not in the map, so the walk starts at -1 and visits nothing.
template <typename Visit>
void AudioMixer::ForEachOfOwner(uint64_t owner, Visit visit) const {
    auto first = m_firstOfOwner.find(owner);
    for (int slot = first == m_firstOfOwner.end() ? -1 : first->second; slot >= 0;) {
        const int next = m_voices[static_cast<size_t>(slot)].NextOfOwner;
        if (visit(slot)) {
            return;
        }
        slot = next;
    }
}

// Puts the slot at the head of its owner's chain, so v.Owner must be set before the call. With
// slot 3 as the head, linking 5 gives 5, 3: slot 3 gets 5 as its predecessor and the map points to
// 5.
void AudioMixer::LinkToOwner(int slot) {
    Voice& v = m_voices[static_cast<size_t>(slot)];
    auto [first, added] = m_firstOfOwner.try_emplace(v.Owner, slot);
    v.PrevOfOwner = -1;
    v.NextOfOwner = added ? -1 : first->second;
    if (!added) {
        m_voices[static_cast<size_t>(first->second)].PrevOfOwner = slot;
        first->second = slot;
    }
}

void AudioMixer::UnlinkFromOwner(int slot) {
    Voice& v = m_voices[static_cast<size_t>(slot)];
    if (v.NextOfOwner >= 0) {
        m_voices[static_cast<size_t>(v.NextOfOwner)].PrevOfOwner = v.PrevOfOwner;
    }
    if (v.PrevOfOwner >= 0) {
        m_voices[static_cast<size_t>(v.PrevOfOwner)].NextOfOwner = v.NextOfOwner;
    } else if (v.NextOfOwner >= 0) {
        m_firstOfOwner[v.Owner] = v.NextOfOwner;
    } else {
        // The owner's last voice is gone; an entry left behind would lead later walks to a slot
        // that may by then belong to another owner.
        m_firstOfOwner.erase(v.Owner);
    }
    v.PrevOfOwner = -1;
    v.NextOfOwner = -1;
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
    // Making the samples can be slow, so it happens before the lock is taken, which would
    // otherwise hold up Render.
    if (!Discarding()) {
        // Made here, before the mixing thread can reach the clip.
        start.Clip->Prepare();
    }
    std::lock_guard lock(m_mutex);
    if (m_freeSlots.empty()) {
        return 0;
    }
    std::pop_heap(m_freeSlots.begin(), m_freeSlots.end(), std::greater<>());
    const int slot = m_freeSlots.back();
    m_freeSlots.pop_back();
    Voice* free = &m_voices[static_cast<size_t>(slot)];
    free->Id = m_nextVoice++;
    free->Clip = start.Clip;
    free->Owner = start.Owner;
    // Positions are counted in clip frames, not output frames: 1.5 seconds into a 44100 Hz clip is
    // 66150. A start beyond the end is let through; the first buffer that renders the voice then
    // wraps it if it loops and finishes it if not.
    free->Position = std::max(0.0, start.StartSeconds) * start.Clip->Frequency();
    free->Volume = start.Volume;
    free->VolumeScale = start.VolumeScale;
    free->Pitch = start.Pitch;
    free->Loop = start.Loop;
    free->Paused = start.Paused;
    free->Finished = false;
    free->Group = start.Group;
    free->Attenuation = std::clamp(start.Attenuation, 0.0f, 1.0f);
    free->AppliedSpatial = -1.0f;
    free->Audible = true;
    m_slotOfVoice.emplace(free->Id, slot);
    LinkToOwner(slot);
    return free->Id;
}

// Ids count up from 1 and are not reused, so a handle kept after its voice was collected finds
// nothing rather than the slot's new voice. A finished voice is still found until it is collected.
// The pointer is only good while the lock is held.
AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
    if (voice == 0) {
        return nullptr;
    }
    auto it = m_slotOfVoice.find(voice);
    return it == m_slotOfVoice.end() ? nullptr : &m_voices[static_cast<size_t>(it->second)];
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
    ForEachOfOwner(owner, [this](int slot) {
        m_voices[static_cast<size_t>(slot)].Finished = true;
        return false;
    });
}

// Changes the voices the owner has now; nothing is kept for later ones, which take their values
// from VoiceStart. VolumeScale is left alone, so a one-shot keeps its own factor.
void AudioMixer::SetOwnerParams(uint64_t owner, float volume, float pitch, bool paused) {
    std::lock_guard lock(m_mutex);
    ForEachOfOwner(owner, [&](int slot) {
        Voice& v = m_voices[static_cast<size_t>(slot)];
        v.Volume = volume;
        v.Pitch = pitch;
        v.Paused = paused;
        return false;
    });
}

void AudioMixer::SetOwnerAttenuation(uint64_t owner, float attenuation) {
    const float clamped = std::clamp(attenuation, 0.0f, 1.0f);
    std::lock_guard lock(m_mutex);
    ForEachOfOwner(owner, [&](int slot) {
        m_voices[static_cast<size_t>(slot)].Attenuation = clamped;
        return false;
    });
}

void AudioMixer::SetGroupLimit(int group, int maxAudible) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_groupLimits, [group](const GroupLimit& g) { return g.Group == group; });
    if (maxAudible >= 0 && group != 0) {
        m_groupLimits.push_back({group, maxAudible});
    }
}

int AudioMixer::AudibleInGroup(int group) const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(), [group](const Voice& v) {
        return v.Id != 0 && !v.Finished && !v.Paused && v.Group == group && v.Audible;
    }));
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
        // Seeking to the end is allowed: the next buffer that renders the voice wraps it if it
        // loops and finishes it if not. A voice already finished is not revived.
        v->Position =
            std::clamp(seconds * v->Clip->Frequency(), 0.0, static_cast<double>(v->Clip->Samples()));
    }
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(m_mutex);
    const Voice* v = Find(voice);
    // The mixer-wide pause is not considered, so a voice still counts as playing under SetPaused.
    return v != nullptr && !v->Finished && !v->Paused;
}

bool AudioMixer::IsOwnerPlaying(uint64_t owner) const {
    std::lock_guard lock(m_mutex);
    bool playing = false;
    ForEachOfOwner(owner, [&](int slot) {
        const Voice& v = m_voices[static_cast<size_t>(slot)];
        playing = !v.Finished && !v.Paused;
        return playing;
    });
    return playing;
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
    for (size_t i = 0; i < m_voices.size(); ++i) {
        Voice& v = m_voices[i];
        if (v.Id != 0 && v.Finished) {
            const int slot = static_cast<int>(i);
            // Unlinking needs v.Owner and the map needs v.Id, so both steps come before the id is
            // zeroed, which marks the slot free.
            UnlinkFromOwner(slot);
            m_slotOfVoice.erase(v.Id);
            m_freeSlots.push_back(slot);
            std::push_heap(m_freeSlots.begin(), m_freeSlots.end(), std::greater<>());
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
    // Render calls the filters under the same lock, so once this returns the filter is no longer
    // running and will not be called again.
    std::erase_if(m_filters, [token](const FilterEntry& f) { return f.Token == token; });
}

void AudioMixer::Render(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    std::lock_guard lock(m_mutex);
    // A paused mixer puts out silence and leaves voices and limiter where they are, yet the clock
    // below moves on and the filters still run.
    if (!m_paused) {
        SelectAudible();
        for (Voice& v : m_voices) {
            if (v.Id == 0 || v.Finished || v.Paused) {
                continue;
            }
            // Clip frames per output frame at pitch 1: a 24000 Hz clip at 48000 Hz advances 0.5
            // frames for each frame put out.
            const double rateRatio = static_cast<double>(v.Clip->Frequency()) / m_sampleRate;
            if (m_discarding) {
                AdvanceVoice(v, frames, rateRatio);
            } else {
                MixVoice(v, out, frames, rateRatio, m_masterVolume);
            }
        }
        Limit(out, frames);
    }
    int64_t rendered = m_renderedFrames.load(std::memory_order_relaxed) + frames;
    m_renderedFrames.store(rendered, std::memory_order_release);
    double dspTime = static_cast<double>(rendered) / m_sampleRate;
    m_dspTime.store(dspTime, std::memory_order_release);
    std::span<float> buffer(out, static_cast<size_t>(frames) * kChannels);
    // Filters see the buffer after the limiter, so what they add to it is not held to the ceiling.
    // The lock is still held, which is why a filter that called back into the mixer would
    // deadlock.
    for (FilterEntry& f : m_filters) {
        f.Filter(buffer, kChannels, dspTime);
    }
}

// In each limited group, the loudest voices keep their places; ties go to the voice that started first, so
// equal voices do not trade places from one buffer to the next.
void AudioMixer::SelectAudible() {
    for (Voice& v : m_voices) {
        v.Audible = true;
    }
    for (const GroupLimit& limit : m_groupLimits) {
        m_groupScratch.clear();
        for (size_t i = 0; i < m_voices.size(); ++i) {
            const Voice& v = m_voices[i];
            if (v.Id != 0 && !v.Finished && !v.Paused && v.Group == limit.Group) {
                m_groupScratch.push_back(static_cast<int>(i));
            }
        }
        if (static_cast<int>(m_groupScratch.size()) <= limit.MaxAudible) {
            continue;
        }
        const auto louder = [this](int a, int b) {
            const Voice& va = m_voices[static_cast<size_t>(a)];
            const Voice& vb = m_voices[static_cast<size_t>(b)];
            const float la = va.Volume * va.VolumeScale * va.Attenuation;
            const float lb = vb.Volume * vb.VolumeScale * vb.Attenuation;
            return la != lb ? la > lb : va.Id < vb.Id;
        };
        const auto cut = m_groupScratch.begin() + limit.MaxAudible;
        // Only the split matters, so a partial ordering in place is enough: with a limit of 2 and
        // loudness 0.9, 0.5 and 0.7, the voice at 0.5 lands at the cut and is silenced.
        std::nth_element(m_groupScratch.begin(), cut, m_groupScratch.end(), louder);
        for (auto it = cut; it != m_groupScratch.end(); ++it) {
            m_voices[static_cast<size_t>(*it)].Audible = false;
        }
    }
}

// Instant attack, linear release: the gain never lets a sample past the ceiling.
void AudioMixer::Limit(float* out, int frames) {
    // Gain regained per frame: at 48000 Hz it is 1 / (0.25 * 48000), so a climb from 0 to 1 takes
    // 12000 frames.
    const float release = 1.0f / (kLimiterReleaseSeconds * static_cast<float>(m_sampleRate));
    float gain = m_limiterGain;
    for (int f = 0; f < frames; ++f) {
        float& l = out[2 * f];
        float& r = out[2 * f + 1];
        gain = std::min(1.0f, gain + release);
        // Both sides share one gain, which keeps the stereo balance. At gain 1 a peak of 1.9
        // exceeds 0.95, and the gain drops to 0.5, which puts this very sample at the ceiling.
        const float peak = std::max(std::fabs(l), std::fabs(r)) * gain;
        if (peak > kLimiterCeiling) {
            gain *= kLimiterCeiling / peak;
        }
        l *= gain;
        r *= gain;
    }
    m_limiterGain = gain;
}

// Where MixVoice would leave the voice, without reading its clip.
void AudioMixer::AdvanceVoice(Voice& voice, int frames, double rateRatio) {
    voice.AppliedSpatial = voice.Audible ? voice.Attenuation : 0.0f;
    const double length = static_cast<double>(voice.Clip->Samples());
    voice.Position += std::max(0.0f, voice.Pitch) * rateRatio * frames;
    if (voice.Position < length) {
        return;
    }
    if (voice.Loop) {
        // The length is above 0 because Play refuses empty clips. A position of 250 in a 100-frame
        // loop becomes 50.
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
    // Distance and group changes ease over the buffer, so a car passing by or losing its place never clicks.
    const float spatialTo = voice.Audible ? voice.Attenuation : 0.0f;
    // A voice in its first buffer starts at the target factor, so its attack is not faded in.
    const float spatialFrom = voice.AppliedSpatial < 0.0f ? spatialTo : voice.AppliedSpatial;
    const float spatialStep = (spatialTo - spatialFrom) / static_cast<float>(frames);
    voice.AppliedSpatial = spatialTo;
    for (int f = 0; f < frames; ++f) {
        // Using f + 1 makes the last frame land on the target: from 1 to 0 over 4 frames gives
        // 0.75, 0.5, 0.25, 0.
        const float spatial = spatialFrom + spatialStep * static_cast<float>(f + 1);
        if (voice.Position >= length) {
            if (!voice.Loop) {
                voice.Finished = true;
                return;
            }
            voice.Position = std::fmod(voice.Position, length);
        }
        auto i0 = static_cast<int64_t>(voice.Position);
        // The last frame has no successor: a loop blends into frame 0 so the seam is smooth, while
        // a voice that does not loop holds the last value.
        int64_t i1 = i0 + 1 < clip.Samples() ? i0 + 1 : (voice.Loop ? 0 : i0);
        float t = static_cast<float>(voice.Position - static_cast<double>(i0));
        // At position 2.25, i0 is 2 and t is 0.25, so neighbouring values 0.4 and 0.8 give 0.5.
        float l = clip.Sample(i0, 0) + (clip.Sample(i1, 0) - clip.Sample(i0, 0)) * t;
        float r = clip.Sample(i0, right) + (clip.Sample(i1, right) - clip.Sample(i0, right)) * t;
        out[2 * f] += l * gain * spatial;
        out[2 * f + 1] += r * gain * spatial;
        voice.Position += step;
    }
    // A clip that ends exactly with the buffer is finished now, so the voice does not count as
    // playing until the next buffer.
    if (voice.Position >= length && !voice.Loop) {
        voice.Finished = true;
    }
}

} // namespace platform
