#pragma once

#include "hud/UIMenu.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"
#include "vehicles/UfoPanelPort.h"

#include <string>

class Ufo;

namespace platform {
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace platform

// The panel of a saucer attack: its health bar, the reward for bringing it down, and the action buttons that
// keep beside the saucer on screen while its beam lifts. A scene singleton.
class HUDDisaster : public platform::SceneSingleton<HUDDisaster, UIMenu, UfoPanelPort> {
public:
    platform::Ref<platform::GameObject> m_actionsRoot;
    platform::Ref<platform::GameObject> m_titleRoot;
    platform::Ref<platform::Image> m_health;
    platform::Ref<platform::Text> m_actionText;
    platform::Ref<platform::Image> m_currencyImage;
    platform::Ref<platform::Text> m_currencyText;
    // From the saucer's screen point, in canvas units.
    platform::Vector2 m_actionsOffset;

    void Open(Ufo& saucer, const std::string& reward, const platform::SpritePtr& currencyIcon);
    void UpdateHealth(float fractionTaken) override;
    void EnableActions() override;
    void DisableActions() override;
    void Close() override;
    void Open(Ufo& saucer, CurrencyType rewardType, int rewardAmount) override;

    Ufo* Target() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void ComputeOffsets();
    void SetActions(bool active);

    platform::Ref<platform::RectTransform> m_canvasRect;
    platform::Ref<platform::RectTransform> m_actionsRect;
    platform::Ref<Ufo> m_target;
    platform::Vector2 m_uiOffset;
    platform::EventSubscription m_orientationSubscription;
};
