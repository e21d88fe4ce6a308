#pragma once

#include "platform/audio/AudioClip.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

namespace platform {

using VoiceId = uint64_t;

// Called once per mixed buffer on the thread that mixes (the device's audio thread, or the main thread with
// the null mixer). `dspTime` is the audio clock after this buffer. Filters must not call back into the mixer;
// anything they write for the main thread must be atomic.
using AudioFilter = std::function<void(std::span<float> interleaved, int channels, double dspTime)>;

struct VoiceStart {
    std::shared_ptr<const AudioClip> Clip;
    uint64_t Owner = 0;
    float Volume = 1.0f;
    // Per-voice factor on top of the owner's volume (one-shot volume scale).
    float VolumeScale = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
    bool Paused = false;
    double StartSeconds = 0.0;
    // Voices of one group compete for the group's audible places (SetGroupLimit); 0 is no group.
    int Group = 0;
    // The fall-off with distance from the listener, in [0, 1].
    float Attenuation = 1.0f;
};

// Mixes every playing voice into interleaved stereo float buffers, then limits the sum so that no sample
// reaches beyond kLimiterCeiling: a peak pulls the bus gain down at once, which then recovers over
// kLimiterReleaseSeconds; below the ceiling the mix passes untouched. The main thread starts, changes and
// stops voices; the mixing thread pulls buffers through Render. Both go through one mutex that Render holds
// only for the length of one buffer. Voices are kept in a fixed table, so Render never allocates and the
// audio thread never releases a clip (finished voices are collected on the main thread).
class AudioMixer {
public:
    static constexpr int kChannels = 2;
    static constexpr int kDefaultMaxVoices = 256;
    static constexpr float kLimiterCeiling = 0.95f;
    static constexpr float kLimiterReleaseSeconds = 0.25f;

    explicit AudioMixer(int sampleRate = 48000, int maxVoices = kDefaultMaxVoices);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int SampleRate() const;
    void SetSampleRate(int sampleRate);

    // Main thread. Play returns 0 when the clip is missing or every voice is taken.
    VoiceId Play(const VoiceStart& start);
    void Stop(VoiceId voice);
    void StopOwner(uint64_t owner);
    // Volume, pitch and pause apply to every voice of the owner (its main voice and its one-shots).
    void SetOwnerParams(uint64_t owner, float volume, float pitch, bool paused);
    // Distance fall-off of every voice of the owner; the mix eases to it over one buffer.
    void SetOwnerAttenuation(uint64_t owner, float attenuation);
    // At most `maxAudible` voices of the group sound at once, the loudest; the rest play on silently and
    // take a place as soon as they are among the loudest. A limit below 0 removes it.
    void SetGroupLimit(int group, int maxAudible);
    // Voices of the group that the last buffer mixed audibly.
    int AudibleInGroup(int group) const;
    void SetLoop(VoiceId voice, bool loop);
    void SetPosition(VoiceId voice, double seconds);
    bool IsPlaying(VoiceId voice) const;
    bool IsOwnerPlaying(uint64_t owner) const;
    // Position in seconds of clip time; 0 for unknown voices.
    double Position(VoiceId voice) const;
    int ActiveVoiceCount() const;
    // Drops finished voices so their clips are released on this thread.
    void CollectFinished();

    void SetMasterVolume(float volume);
    float MasterVolume() const;
    void SetPaused(bool paused);
    bool Paused() const;

    int AddFilter(AudioFilter filter);
    void RemoveFilter(int token);

    // A backend nobody hears (the null mixer) sets this: voices then advance, end and loop as they would
    // when heard, but no clip is read, so lazy clips are never made. Back to heard, the clips of the voices
    // already playing are made here, on the calling thread, not on the mixing thread.
    void SetDiscarding(bool discarding);
    bool Discarding() const;

    // Mixing thread. `out` holds frames * kChannels samples.
    void Render(float* out, int frames);
    double DspTime() const { return m_dspTime.load(std::memory_order_acquire); }
    int64_t RenderedFrames() const { return m_renderedFrames.load(std::memory_order_acquire); }

private:
    struct Voice {
        VoiceId Id = 0;
        std::shared_ptr<const AudioClip> Clip;
        uint64_t Owner = 0;
        double Position = 0.0;
        float Volume = 1.0f;
        float VolumeScale = 1.0f;
        float Pitch = 1.0f;
        float Attenuation = 1.0f;
        // The distance and group factor the last buffer ended on; below 0 before the first buffer.
        float AppliedSpatial = -1.0f;
        int Group = 0;
        bool Loop = false;
        bool Paused = false;
        bool Finished = false;
        bool Audible = true;
        // The owner's other voices, as slot indices; -1 ends the chain.
        int PrevOfOwner = -1;
        int NextOfOwner = -1;
    };
    struct GroupLimit {
        int Group = 0;
        int MaxAudible = 0;
    };
    struct FilterEntry {
        int Token = 0;
        AudioFilter Filter;
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    template <typename Visit>
    void ForEachOfOwner(uint64_t owner, Visit visit) const;
    void LinkToOwner(int slot);
    void UnlinkFromOwner(int slot);
    void MixVoice(Voice& voice, float* out, int frames, double rateRatio, float master);
    static void AdvanceVoice(Voice& voice, int frames, double rateRatio);
    void SelectAudible();
    void Limit(float* out, int frames);

    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
    std::vector<FilterEntry> m_filters;
    std::vector<GroupLimit> m_groupLimits;
    // Voice indices of one group while its audible voices are picked; reserved so Render never allocates.
    std::vector<int> m_groupScratch;
    // Main-thread indices, so that lookups by voice or owner do not walk the table: the slot of each voice,
    // the first slot of each owner's chain, and the free slots as a min-heap (the lowest is taken first, as a
    // scan from the front would).
    std::unordered_map<VoiceId, int> m_slotOfVoice;
    std::unordered_map<uint64_t, int> m_firstOfOwner;
    std::vector<int> m_freeSlots;
    float m_limiterGain = 1.0f;
    int m_sampleRate;
    VoiceId m_nextVoice = 1;
    int m_nextFilter = 1;
    float m_masterVolume = 1.0f;
    bool m_paused = false;
    bool m_discarding = false;
    std::atomic<double> m_dspTime{0.0};
    std::atomic<int64_t> m_renderedFrames{0};
};

} // namespace platform
