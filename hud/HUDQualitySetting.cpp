/*
 * Switches the game between two fixed quality levels and makes the button show the current one.
 * Start calls Init, which sets the toggle and applies the level; later clicks arrive through
 * OnToggle. Both paths end in SetQuality, which updates the marks, frame rate, refresh count and
 * image effect together.
 */
#include "hud/HUDQualitySetting.h"

#include "core/AudioManager.h"
#include "platform/render/ImageEffectSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "services/GameTime.h"

namespace {

struct QualityLevel {
    int FrameRate;
    int VSyncCount;
    bool BypassImageEffect;
};

constexpr QualityLevel kHigh{60, 1, false};
// The two limits agree on a 60 Hz display: waiting for 2 refreshes per frame gives 60 / 2 = 30.
constexpr QualityLevel kLow{30, 2, true};

} // namespace

void HUDQualitySetting::Start() {
    Init(Quality::High);
}

void HUDQualitySetting::Init(Quality quality) {
    if (platform::Toggle* toggle = m_toggle.Get()) {
        // Set without notifying, so this doesn't come back as a click through OnToggle.
        toggle->SetIsOnWithoutNotify(quality == Quality::Low);
    }
    SetQuality(quality);
}

void HUDQualitySetting::SetQuality(Quality quality) {
    m_quality = quality;
    const bool low = quality == Quality::Low;
    const QualityLevel& level = low ? kLow : kHigh;
    if (platform::GameObject* mark = m_low.Get()) {
        mark->SetActive(low);
    }
    if (platform::GameObject* mark = m_high.Get()) {
        mark->SetActive(!low);
    }
    if (platform::Image* image = m_buttonImage.Get()) {
        image->SetSprite(low ? m_buttonInset : m_buttonDefault);
    }
    platform::Time::SetTargetFrameRate(level.FrameRate);
    s_vSyncCount = level.VSyncCount;
    if (GameTime::Instance != nullptr) {
        if (platform::ImageEffectSettings* effect = GameTime::Instance->ImageEffect()) {
            effect->Bypass = level.BypassImageEffect;
        }
    }
}

void HUDQualitySetting::OnToggle() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    // A missing toggle counts as off, which means high quality.
    const bool low = m_toggle && m_toggle->IsOn();
    SetQuality(low ? Quality::Low : Quality::High);
}
