#pragma once

#include "buildings/NextCitizenPort.h"
#include "hud/HUDNumber.h"
#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <string>

namespace platform {
class Image;
class Text;
class Transform;
class TweenAnimation;
} // namespace platform

// The next-citizen panel: counts down to the next car at the city gate and fills its bar while that car is
// on its way; its icon is where collected attraction flies. A scene singleton.
class HUDNextCitizen : public platform::SceneSingleton<HUDNextCitizen, UIMenu, NextCitizenPort> {
public:
    // The counter runs on this scale, so the bar moves in small steps.
    static constexpr double kBarScale = 1000.0;

    platform::Ref<platform::Text> m_timerText;
    platform::Ref<platform::Image> m_fill;
    platform::Ref<platform::TweenAnimation> m_iconAnimation;
    platform::Ref<platform::TweenAnimation> m_barAnimation;
    // Shown instead of the countdown while no car is on its way.
    std::string m_vehicleQueueFullText;

    // The icon animation's transform, or the panel's own without one.
    platform::Transform* GetIconTransform() const;
    // Restarts the icon and bar animations.
    void CollectAnimate() override;
    // The panel's button: the population dialog.
    void OnClick();

protected:
    void Awake() override;
    void Update() override;

private:
    void Refresh();

    int m_secsUntilArrival_Int = 0;
    HUDNumber m_hudNumber;
};
