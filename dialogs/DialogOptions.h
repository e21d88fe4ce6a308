#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"

#include <optional>

namespace platform {
class Toggle;
}

// The music and sound switches. Play pauses while it shows and resumes at the speed it had when it closes.
class DialogOptions : public UIMenu {
public:
    // The editor sound the switches play, by its index in the audio manager's clip list.
    static constexpr int kToggleSoundIndex = 6;

    // Set by the content. A toggle is on while that output is muted.
    platform::Ref<platform::Toggle> uiMusicToggle;
    platform::Ref<platform::Toggle> uiSoundToggle;

    void MusicToggled(bool value);
    void SoundToggled(bool value);
    void OnButtonClose();

protected:
    void OnShowUiElement() override;
    void OnHideUiElement() override;

private:
    // The time scale to go back to, held while the dialog pauses play.
    std::optional<float> m_resumeTimeScale;
};
