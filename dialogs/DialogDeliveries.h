#pragma once

#include "hud/UIMenu.h"
#include "platform/math/Color.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"

#include <vector>

class DialogDeliverySlot;

namespace platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace platform

// The overview of every delivery truck the player can have: one row per reward slot and the panel of the
// periodic free truck. It shows state and forwards taps; the spawners open the truck and reveal dialogs.
// A scene singleton.
class DialogDeliveries : public platform::SceneSingleton<DialogDeliveries, UIMenu> {
public:
    std::vector<platform::Ref<DialogDeliverySlot>> m_rewardSlots;
    platform::Ref<platform::GameObject> m_timerContainer;
    platform::Ref<platform::Button> m_autoButton;
    platform::Ref<platform::Image> m_autoBackground;
    platform::Ref<platform::Image> m_autoFillBackground;
    platform::Ref<platform::Image> m_autoFill;
    platform::Ref<platform::Text> m_autoStatusText;
    platform::Ref<platform::Text> m_autoTimerText;
    platform::Ref<platform::GameObject> m_autoTruckEnRoute1;
    platform::Ref<platform::GameObject> m_autoTruckEnRoute2;
    platform::Ref<platform::GameObject> m_autoTruckArrived1;
    platform::Ref<platform::GameObject> m_autoTruckArrived2;
    platform::Color m_autoFillCollectCol;
    platform::Color m_autoFillBackgroundCollectCol;
    platform::Color m_autoStatusTextCollectCol;
    platform::Color m_autoFillInProgressCol;
    platform::Color m_autoFillBackgroundInProgressCol;
    platform::SpritePtr m_autoBackgroundCollect;
    platform::SpritePtr m_autoBackgroundInProgress;
    platform::SpritePtr m_autoBackgroundDisabled;

    void Show();
    void Close();
    void InitDialog() { UpdateDialog(true); }
    void OnAutoButtonClicked();
    void UpdateDialog(bool forceFullUpdate);

protected:
    void Awake() override;
    void Update() override;

private:
    void UpdateAutoFill();
    void UpdateTutorialLock();
    void ApplyAutoState();

    float m_startingFillWidth = 0.0f;
    bool m_isScheduledToArrive = false;
    int m_secsUntilArrival_Int = -1;
    int m_arrivedCount = -1;
};
