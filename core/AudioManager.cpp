#include "core/AudioManager.h"

#include "core/GameSettings.h"
#include "platform/scene/SingletonGuard.h"

void AudioManager::SoundPlay(AudioType type) {
    AudioManager* manager = Instance;
    if (manager == nullptr || GameSettings::SoundVolume == 0)
        return;
    ++manager->m_soundsPlayed;
    manager->m_lastSound = type;
}

void AudioManager::MusicPlay() {
    if (GameSettings::MusicVolume == 0)
        return;
    m_musicPlaying = true;
}

void AudioManager::MusicStop() {
    m_musicPlaying = false;
}

void AudioManager::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "AudioManager");
}

void AudioManager::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}
