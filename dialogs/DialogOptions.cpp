/*
 * Pauses play while the music and sound switches are up and writes each switch straight to the
 * saved settings. Showing records the running time scale and sets it to zero; hiding puts it back.
 * A switch only ever stores 0 or 100.
 */
#include "dialogs/DialogOptions.h"

#include "core/AudioManager.h"
#include "core/GameSettings.h"
#include "hud/UIController.h"
#include "platform/scene/Time.h"
#include "platform/ui/Selectable.h"

namespace {

constexpr int kOn = 100;
constexpr int kMuted = 0;

void Store(int& setting, bool muted) {
    AudioManager::SoundPlay(DialogOptions::kToggleSoundIndex);
    setting = muted ? kMuted : kOn;
    GameSettings::Save();
}

} // namespace

void DialogOptions::OnShowUiElement() {
    // A second show while paused keeps the speed from before the first.
    if (!m_resumeTimeScale) {
        m_resumeTimeScale = platform::Time::TimeScale();
    }
    platform::Time::SetTimeScale(0.0f);
    if (uiMusicToggle) {
        // Set without notifying, so that filling in the switch does not count as a toggle by the
        // player.
        uiMusicToggle->SetIsOnWithoutNotify(GameSettings::MusicVolume == kMuted);
    }
    if (uiSoundToggle) {
        uiSoundToggle->SetIsOnWithoutNotify(GameSettings::SoundVolume == kMuted);
    }
}

void DialogOptions::OnHideUiElement() {
    if (m_resumeTimeScale) {
        platform::Time::SetTimeScale(*m_resumeTimeScale);
        // Emptied so that the next show records the speed afresh.
        m_resumeTimeScale.reset();
    }
}

void DialogOptions::MusicToggled(bool value) {
    Store(GameSettings::MusicVolume, value);
}

void DialogOptions::SoundToggled(bool value) {
    Store(GameSettings::SoundVolume, value);
}

void DialogOptions::OnButtonClose() {
    AudioManager::SoundPlay(AudioType::ClickExit);
    if (UIController::Instance != nullptr && UIController::Instance->IsTopDialog(this)) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}
