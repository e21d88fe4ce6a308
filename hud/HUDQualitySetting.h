#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"

namespace platform {
class GameObject;
class Image;
class Toggle;
} // namespace platform

// The quality switch: High runs at 60 frames per second with the image effect, Low at 30 without it. Not
// saved: every start of the scene begins with High. A scene singleton.
class HUDQualitySetting : public platform::SceneSingleton<HUDQualitySetting, UIMenu> {
public:
    enum class Quality { High = 0, Low = 1 };

    // On = low quality.
    platform::Ref<platform::Toggle> m_toggle;
    platform::Ref<platform::Image> m_buttonImage;
    platform::SpritePtr m_buttonDefault;
    platform::SpritePtr m_buttonInset;
    platform::Ref<platform::GameObject> m_low;
    platform::Ref<platform::GameObject> m_high;

    void Init(Quality quality);
    void SetQuality(Quality quality);
    // The toggle's change.
    void OnToggle();

    Quality CurrentQuality() const { return m_quality; }
    // Display refreshes per frame that the desktop backend waits for (1 or 2).
    static int VSyncCount() { return s_vSyncCount; }

protected:
    void Start() override;

private:
    static inline int s_vSyncCount = 1;

    Quality m_quality = Quality::High;
};
