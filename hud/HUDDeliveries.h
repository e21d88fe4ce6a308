#pragma once

#include "hud/UIMenu.h"
#include "platform/math/Color.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"

#include <vector>

namespace platform {
class Image;
class TweenAnimation;
} // namespace platform

// The HUD's deliveries button: one lamp per reward slot holding a truck, a brighter picture while something
// can be done with a truck, and a badge raised when that becomes true. A scene singleton.
class HUDDeliveries : public platform::SceneSingleton<HUDDeliveries, UIMenu> {
public:
    platform::Ref<platform::Image> m_background;
    std::vector<platform::Ref<platform::Image>> m_bays;
    platform::Ref<platform::Image> m_truckIcon;
    platform::Ref<platform::Image> m_alert;
    platform::Ref<platform::TweenAnimation> m_newTruckTween;
    platform::Color m_activeColor = platform::Color::White();
    platform::Color m_inActiveColor = platform::Color::White();
    platform::SpritePtr m_actionSprite;
    platform::SpritePtr m_idleSprite;

    // Opens the deliveries overview and takes the badge down.
    void OnButtonClick();
    // A truck was put into a free slot.
    void PlayNewTruckAnimation();

protected:
    void Update() override;

private:
    void Refresh();
    void SetBadge(bool action);

    float m_updateTimer = 0.0f;
    bool m_lastCanPerformAction = false;
};
