/*
 * Plays one-shot sounds through a rotating pool of audio sources and starts or stops the
 * background music. Awake claims the singleton, builds a lookup from sound kind to usable clips
 * and then fills the pool. Play requests are static: they go through Instance and the sound
 * setting, choose a clip by kind, by index or directly, and set the pitch of the next source
 * before playing on it.
 */
#include "core/AudioManager.h"

#include "core/GameSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/text/EnumNames.h"
#include "platform/text/Format.h"

#include <algorithm>

namespace {

// ClipsOf returns a reference, so a kind without an entry needs an empty list that outlives the
// call.
const std::vector<AudioClipPtr> kNoClips;

} // namespace

bool AudioManager::SoundOn() {
    return Instance != nullptr && GameSettings::SoundVolume != 0;
}

void AudioManager::SoundPlay(AudioType audioType) {
    if (!SoundOn()) {
        return;
    }
    // Taken before the clip is looked up, so a kind without clips still advances the rotation.
    platform::AudioSource* source = Instance->AudioSourcePop();
    if (source == nullptr) {
        return;
    }
    // The source is shared and may still carry the pitch of an earlier SoundPlayWithPitch.
    source->SetPitch(1.0f);
    if (AudioClipPtr clip = GetRandomClip(audioType)) {
        source->PlayOneShot(std::move(clip));
    }
}

void AudioManager::SoundPlay(int iType) {
    if (SoundOn()) {
        Instance->PlayIndexed(iType, 1.0f);
    }
}

void AudioManager::SoundPlayWithPitch(int iType, float pitch) {
    if (SoundOn()) {
        Instance->PlayIndexed(iType, pitch);
    }
}

void AudioManager::SoundPlay(const AudioClipPtr& clip) {
    if (SoundOn() && clip) {
        Instance->PlayOnNextSource(clip, 1.0f);
    }
}

// The sound setting is not checked here but in SoundPlay once the delay is over, so a change made
// during the wait counts.
void AudioManager::SoundPlayCoroutine(int iType, float fDelay) {
    if (Instance != nullptr) {
        Instance->StartRoutine(Instance->PlayAfter(iType, fDelay));
    }
}

platform::Routine AudioManager::PlayAfter(int iType, float delay) {
    if (delay > kMinimumDelay) {
        co_await platform::Seconds{delay};
    }
    SoundPlay(iType);
}

void AudioManager::PlayIndexed(int iType, float pitch) {
    // Rejected before a source is taken, so a bad index does not advance the rotation.
    if (iType < 0 || iType >= static_cast<int>(audioClip.size())) {
        platform::Log::Error(
            platform::Format("no audio clip at index {0}: the list holds {1}", iType, audioClip.size()));
        return;
    }
    PlayOnNextSource(audioClip[static_cast<size_t>(iType)], pitch);
}

void AudioManager::PlayOnNextSource(const AudioClipPtr& clip, float pitch) {
    platform::AudioSource* source = AudioSourcePop();
    if (source == nullptr) {
        return;
    }
    source->SetPitch(pitch);
    // A null entry of audioClip gets this far: the source is used up and its pitch set, but
    // nothing plays.
    if (clip) {
        source->PlayOneShot(clip);
    }
}

AudioClipPtr AudioManager::GetRandomClip(AudioType audioType) {
    if (Instance == nullptr) {
        return nullptr;
    }
    const std::vector<AudioClipPtr>& clips = Instance->ClipsOf(audioType);
    if (clips.empty()) {
        return nullptr;
    }
    return clips[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(clips.size())))];
}

AudioClipPtr AudioManager::GetRandomNoDuplicateClip(AudioType audioType, const AudioClipPtr& lastClip) {
    if (Instance == nullptr) {
        return nullptr;
    }
    const std::vector<AudioClipPtr>& clips = Instance->ClipsOf(audioType);
    if (clips.empty()) {
        return nullptr;
    }
    const int count = static_cast<int>(clips.size());
    int index = platform::Random::Range(0, count);
    if (clips[static_cast<size_t>(index)] == lastClip) {
        const int step = platform::Random::Range(0, 2) == 0 ? -1 : 1;
        // Adding count keeps the left side of % from going negative: with 3 clips, index 0 and
        // step -1 give (0 - 1 + 3) % 3 = 2. With one clip the result is 0 again, the same clip.
        index = (index + step + count) % count;
    }
    return clips[static_cast<size_t>(index)];
}

// The music setting is read at this call and not watched afterwards.
void AudioManager::MusicPlay() {
    if (Instance == nullptr || GameSettings::MusicVolume == 0) {
        return;
    }
    if (platform::AudioSource* music = Instance->AudioSourceBGM.Get()) {
        music->Play();
    }
}

// Leaves the music setting out of the test, so music can still be stopped after the setting has
// been turned off.
void AudioManager::MusicStop() {
    if (Instance == nullptr) {
        return;
    }
    if (platform::AudioSource* music = Instance->AudioSourceBGM.Get()) {
        music->Stop();
    }
}

bool AudioManager::IsMusicPlaying() {
    platform::AudioSource* music = Instance != nullptr ? Instance->AudioSourceBGM.Get() : nullptr;
    return music != nullptr && music->IsPlaying();
}

platform::AudioSource* AudioManager::AudioSourcePop() {
    if (AudioSourcePool.empty()) {
        return nullptr;
    }
    // The first source moves to the back and is returned from there: A B C becomes B C A and A is
    // handed out. A source therefore comes round again after the rest of the pool has had its
    // turn.
    std::rotate(AudioSourcePool.begin(), AudioSourcePool.begin() + 1, AudioSourcePool.end());
    return AudioSourcePool.back().Get();
}

const std::vector<AudioClipPtr>& AudioManager::ClipsOf(AudioType audioType) const {
    const auto it = m_audioDictionary.find(audioType);
    return it != m_audioDictionary.end() ? it->second : kNoClips;
}

void AudioManager::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "AudioManager")) {
        return;
    }
    BuildDictionary();
    CreatePool();
}

void AudioManager::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

// Content faults are logged and the kind keeps what can be used: a repeated kind replaces the earlier
// list, null clips are left out, and a kind left without clips plays nothing.
void AudioManager::BuildDictionary() {
    m_audioDictionary.clear();
    for (const AudioPair& pair : m_audioClips) {
        const std::string name(platform::EnumToString(pair.m_type));
        if (m_audioDictionary.contains(pair.m_type)) {
            platform::Log::Warning(
                platform::Format("audio type {0} is listed more than once: the last list wins", name));
        }
        std::vector<AudioClipPtr> clips;
        std::copy_if(pair.m_clips.begin(), pair.m_clips.end(), std::back_inserter(clips),
                     [](const AudioClipPtr& clip) { return clip != nullptr; });
        if (clips.size() != pair.m_clips.size()) {
            platform::Log::Warning(platform::Format("audio type {0} lists a missing clip", name));
        }
        if (clips.empty()) {
            platform::Log::Warning(platform::Format("audio type {0} has no clips", name));
            // Also removes a list stored earlier for the same kind, so the last list wins even
            // when it is empty.
            m_audioDictionary.erase(pair.m_type);
            continue;
        }
        m_audioDictionary[pair.m_type] = std::move(clips);
    }
}

void AudioManager::CreatePool() {
    AudioSourcePool.clear();
    // An object that already has this name is reused and the sources are added to it; otherwise a
    // new one is created below the manager.
    platform::GameObject* poolObject = platform::GameObject::Find(kPoolObjectName);
    if (poolObject == nullptr) {
        poolObject = platform::GameObject::Create(kPoolObjectName, GetTransform());
    }
    AudioSourcePool.reserve(kPoolSize);
    for (int i = 0; i < kPoolSize; ++i) {
        auto* source = poolObject->AddComponent<platform::AudioSource>();
        source->SetLoop(false);
        AudioSourcePool.emplace_back(source);
    }
}
