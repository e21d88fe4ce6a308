#pragma once

#include "core/AudioType.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {
class AudioSource;
}

using AudioClipPtr = std::shared_ptr<platform::AudioClip>;

// Content: the clips of one kind of sound.
struct AudioPair {
    AudioType m_type = AudioType::None;
    std::vector<AudioClipPtr> m_clips;
};

// The game's one-shot sounds and its background music. A sound asked for by kind plays a random clip of
// that kind on the next of a fixed pool of sources, round robin, so overlapping sounds do not cut each
// other off; a few callers play clips of a plain indexed array, some with a pitch. Sounds play only while
// the sound setting is on, music only while the music setting is on. A scene singleton; the sound
// operations act on Instance and do nothing without one.
class AudioManager : public platform::Component {
public:
    static constexpr int kPoolSize = 100;
    static constexpr const char* kPoolObjectName = "AudioSourcePool";
    // Below this a delayed sound plays at once, in the caller's frame.
    static constexpr float kMinimumDelay = 0.0001f;

    static inline AudioManager* Instance = nullptr;

    // The pooled one-shot sources in rotation order: the next request takes the first.
    std::vector<platform::Ref<platform::AudioSource>> AudioSourcePool;
    // Content: the background-music source.
    platform::Ref<platform::AudioSource> AudioSourceBGM;
    // Content: clips played by index.
    std::vector<AudioClipPtr> audioClip;
    // Content: clips per kind, each kind listed once.
    std::vector<AudioPair> m_audioClips;

    static void SoundPlay(AudioType audioType);
    static void SoundPlay(int iType);
    static void SoundPlayWithPitch(int iType, float pitch);
    static void SoundPlay(const AudioClipPtr& clip);
    // Plays clip iType after fDelay seconds of scaled time.
    static void SoundPlayCoroutine(int iType, float fDelay);
    // A clip of the kind chosen at random; null when the kind has none.
    static AudioClipPtr GetRandomClip(AudioType audioType);
    // As GetRandomClip, but a draw that hits lastClip moves one step up or down (wrapping), so the same
    // clip does not come twice in a row unless it is the kind's only one.
    static AudioClipPtr GetRandomNoDuplicateClip(AudioType audioType, const AudioClipPtr& lastClip);
    // Music only while the music setting is on.
    static void MusicPlay();
    static void MusicStop();
    static bool IsMusicPlaying();

    // The first pooled source, moved to the end of the pool; null when the pool is empty.
    platform::AudioSource* AudioSourcePop();
    // The clips of a kind; empty when it has none.
    const std::vector<AudioClipPtr>& ClipsOf(AudioType audioType) const;

    void Awake() override;
    void OnDestroy() override;

private:
    static bool SoundOn();
    void PlayOnNextSource(const AudioClipPtr& clip, float pitch);
    void PlayIndexed(int iType, float pitch);
    void BuildDictionary();
    void CreatePool();
    platform::Routine PlayAfter(int iType, float delay);

    std::unordered_map<AudioType, std::vector<AudioClipPtr>> m_audioDictionary;
};
