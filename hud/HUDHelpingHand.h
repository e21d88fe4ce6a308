#pragma once

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/text/EnumNames.h"

#include <cstdint>
#include <optional>

class UIMenu;

namespace platform {
class Image;
class RectTransform;
} // namespace platform

// The tutorial's pointing hand: one mode names what the player should touch next (a HUD or dialog button, a
// shop tab or card, a resource bar, a building in the world); the hand finds that target every frame,
// bobs beside it and hides whenever it is not there. A new target shows after half a second.
class HUDHelpingHand : public platform::SceneSingleton<HUDHelpingHand, platform::Component> {
public:
    enum class Type : int32_t {
        None = 0,
        PointUp = 1,
        PointDown = 2,
        PointLeft = 3,
        PointRight = 4,
        Tap = 5,
        TapAndDrag = 6,
    };

    static constexpr float kTargetDelay = 0.5f;

    // What to point at; 0 for no hand.
    int Mode = 0;

    platform::Ref<platform::Image> m_imagePointUp;
    platform::Ref<platform::Image> m_imagePointDown;
    platform::Ref<platform::Image> m_imagePointLeft;
    platform::Ref<platform::Image> m_imagePointRight;
    platform::Ref<platform::Image> m_imageTouchOff;
    platform::Ref<platform::Image> m_imageTouchOn;

    platform::Ref<platform::RectTransform> m_hudButtonShop;
    platform::Ref<platform::RectTransform> m_hudButtonRoadPlacement;
    platform::Ref<platform::RectTransform> m_hudButtonDeliveryStatus;
    platform::Ref<platform::RectTransform> m_hudButtonExpressDelivery;
    platform::Ref<platform::RectTransform> m_deliveryButtonOrderSlot1;
    platform::Ref<platform::RectTransform> m_deliveryButtonOrderSlot2;
    platform::Ref<platform::RectTransform> m_deliveryButtonOrderSlot3;
    platform::Ref<platform::RectTransform> m_deliveryButtonConfirm;
    platform::Ref<platform::RectTransform> m_buildingButtonUpgrade;
    platform::Ref<platform::RectTransform> m_buildingButtonSupercharge;
    // The delivery-truck and deliveries dialogs, whose buttons mode 4 points at while they are open.
    platform::Ref<UIMenu> m_deliveryTruckDialog;
    platform::Ref<UIMenu> m_deliveriesDialog;

    float m_handSize = 150.0f;
    float m_moveDist = 30.0f;
    float m_moveRate = 1.5f;

    // What was drawn this frame: its picture (None while hidden or waiting out the delay) and where.
    Type DrawnType() const { return m_drawnType; }
    platform::Vector2 DrawnPosition() const { return m_drawnPosition; }
    // Which target the hand is on, told apart by picture and identity.
    int TargetIdentity() const { return m_lastSubType; }

protected:
    void Awake() override;
    void Update() override;

private:
    struct Target {
        Type Picture = Type::None;
        platform::Vector2 Point;
        int Identity = 0;
    };

    std::optional<Target> FindTarget() const;
    std::optional<Target> FrontCarTarget() const;
    std::optional<Target> SuperchargeTarget() const;
    std::optional<Target> UpgradeTarget() const;
    std::optional<Target> DeliveryTarget() const;
    std::optional<Target> FirstBuildingTarget() const;
    std::optional<Target> ResourceBarTarget() const;
    void Draw(Type type, platform::Vector2 point, int identity);
    void ShowPicture(Type type, platform::Vector2 point, float k);

    Type m_lastType = Type::None;
    int m_lastSubType = 0;
    float m_delayTimer = 0.0f;
    float m_timer = 0.0f;
    bool m_updatedThisFrame = false;
    Type m_drawnType = Type::None;
    platform::Vector2 m_drawnPosition;
};

PLATFORM_ENUM_MEMBERS(HUDHelpingHand::Type, None, PointUp, PointDown, PointLeft, PointRight, Tap, TapAndDrag);
