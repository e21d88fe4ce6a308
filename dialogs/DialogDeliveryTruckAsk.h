#pragma once

#include "core/EntityType.h"
#include "hud/UIMenu.h"
#include "platform/math/Rect.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"

#include <array>

class Vehicle;
class VehicleData;

namespace platform {
class Button;
class GameObject;
class Image;
class RawImage;
class RectTransform;
class Text;
} // namespace platform

// The dialog of a delivery truck not yet opened: which truck, how many cards of which rarities, and the
// order, get-it-now and send-away buttons. It opens for the automatic truck (slot -1, no vehicle), a reward
// slot's truck (slot 0..2, no vehicle) and the advert-watch truck standing in the city (that vehicle). A
// scene singleton.
class DialogDeliveryTruckAsk : public platform::SceneSingleton<DialogDeliveryTruckAsk, UIMenu> {
public:
    platform::Ref<platform::Text> m_deliveryTruckTitle;
    platform::Ref<platform::Text> m_commonCount;
    platform::Ref<platform::Text> m_rareCount;
    platform::Ref<platform::Text> m_epicCount;
    platform::Ref<platform::Text> m_legendaryCount;
    platform::Ref<platform::Text> m_totalCards;
    platform::Ref<platform::Text> m_orderTimer;
    platform::Ref<platform::Text> m_inProgressTimer;
    platform::Ref<platform::Text> m_costText;
    platform::Ref<platform::Text> m_getItNowCost;
    platform::Ref<platform::Text> m_orderText;
    platform::Ref<platform::Image> m_truckIcon;
    platform::Ref<platform::RectTransform> m_inProgressFill;
    platform::Ref<platform::Image> m_buttonImage;
    platform::Ref<platform::RawImage> m_inProgressTile;
    platform::Ref<platform::GameObject> m_inProgressContainer;
    platform::Ref<platform::GameObject> m_inProgressMaskContainer;
    platform::Ref<platform::GameObject> m_readyContainer;
    platform::Ref<platform::GameObject> m_getItNowContainer;
    platform::Ref<platform::GameObject> m_commonContainer;
    platform::Ref<platform::GameObject> m_rareContainer;
    platform::Ref<platform::GameObject> m_epicContainer;
    platform::Ref<platform::GameObject> m_legendaryContainer;
    platform::Ref<platform::Button> m_orderButton;
    platform::SpritePtr m_buttonActiveSprite;
    platform::SpritePtr m_buttonActiveSpriteDown;
    platform::SpritePtr m_buttonInActiveSprite;
    platform::SpritePtr m_buttonGetItNowSprite;
    platform::SpritePtr m_buttonGetItNowSpriteDown;
    // The moving road picture's animation; on while the truck is on its way.
    platform::Ref<platform::GameObject> m_roadAnimator;
    float m_scrollRate = 0.4f;

    static void Show(EntityType deliveryType, Vehicle* vehicle, int rewardSlot);

    void OnButtonOrder();
    void OnButtonSpeedUp();
    void OnButtonDeny();
    void SetButtonImage(const platform::SpritePtr& idle, const platform::SpritePtr& pressed);
    void UpdateFill(float percent);

    EntityType DeliveryType() const { return m_deliveryType; }
    int RewardSlot() const { return m_rewardSlot; }
    bool IsEnRoute() const { return m_isEnRoute; }
    platform::Rect ScrollRect() const { return m_scrollRect; }
    // "x"-counts of the type's cards whose rarity is certain: common, rare, epic, legendary.
    static std::array<int, 4> CountRarities(EntityType deliveryType);
    // One x step of the road texture: past 1 it wraps by exactly 1.
    static float ScrollStep(float x, float delta);

protected:
    void Awake() override;
    void OnShowUiElement() override;
    void Update() override;

private:
    void InitDialog();
    void SetupRarities();
    void UpdateDialog();
    bool UpdateReadyToOrder(float seconds);
    void UpdateEnRoute(float seconds);
    void CloseDialog();
    // Pays the skip price of the slot's wait and reveals its cards; false when the gems fall short.
    bool SpeedUp();
    float EnRouteSeconds() const;
    bool IsRewardSlot() const { return m_rewardSlot >= 0; }
    bool OtherSlotBusy() const;

    EntityType m_deliveryType = EntityType::None;
    platform::Ref<Vehicle> m_vehicle;
    int m_rewardSlot = -1;
    const VehicleData* m_vehicleData = nullptr;
    bool m_isEnRoute = false;
    float m_startingFillWidth = 0.0f;
    platform::Rect m_scrollRect{0.0f, 0.0f, 1.0f, 1.0f};
};
