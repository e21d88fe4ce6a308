#pragma once

#include "core/AudioType.h"
#include "platform/scene/Component.h"

// The game's one-shot sounds and background music. Until the clips come, it keeps count of what was asked
// for, honouring the sound and music settings. A scene singleton.
class AudioManager : public platform::Component {
public:
    static inline AudioManager* Instance = nullptr;

    // Nothing while the sound setting is 0.
    static void SoundPlay(AudioType type);
    // Nothing while the music setting is 0.
    void MusicPlay();
    void MusicStop();

    int SoundsPlayed() const { return m_soundsPlayed; }
    AudioType LastSound() const { return m_lastSound; }
    bool IsMusicPlaying() const { return m_musicPlaying; }

    void Awake() override;
    void OnDestroy() override;

private:
    int m_soundsPlayed = 0;
    AudioType m_lastSound = AudioType::None;
    bool m_musicPlaying = false;
};
