/*
 * Declares the row component that mirrors one delivery slot. The public references and sprites are
 * its look, and the private fields hold the bound slot, the last state drawn and the animation
 * progress. Assign must be given a slot before the row shows or forwards anything.
 */
#pragma once

#include "platform/math/Rect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Sprite.h"
#include "vehicles/DeliverySlot.h"

namespace platform {
class Button;
class GameObject;
class Image;
class RawImage;
class RectTransform;
class Text;
} // namespace platform

// One reward slot's row in the deliveries overview: it follows its slot's state and forwards taps.
class DialogDeliverySlot : public platform::Component {
public:
    using HUDState = DeliverySlot::HUDState;

    platform::Ref<platform::GameObject> m_inProgressContainer;
    platform::Ref<platform::GameObject> m_inProgressMask;
    platform::Ref<platform::GameObject> m_reservedTextContainer;
    platform::Ref<platform::GameObject> m_reservedTimerContainer;
    platform::Ref<platform::GameObject> m_requestContainer;
    platform::Ref<platform::Text> m_status;
    platform::Ref<platform::Text> m_emptyText;
    platform::Ref<platform::Text> m_reservedText;
    platform::Ref<platform::Text> m_reservedTimer;
    platform::Ref<platform::Text> m_requestTimer;
    platform::Ref<platform::Text> m_inProgressTimer;
    platform::Ref<platform::Text> m_inProgressCost;
    platform::Ref<platform::Image> m_roadImage;
    platform::Ref<platform::Image> m_truckImage;
    platform::Ref<platform::Image> m_buttonBackground;
    // Only its width changes; the width found in Awake counts as full.
    platform::Ref<platform::RectTransform> m_inProgressFill;
    platform::Ref<platform::RawImage> m_inProgressTile;
    platform::Ref<platform::Button> m_button;
    platform::SpritePtr m_emptyBackgroundSprite;
    platform::SpritePtr m_reservedBackgroundSprite;
    platform::SpritePtr m_reservedBackgroundPressedSprite;
    platform::SpritePtr m_inProgressBackgroundSprite;
    platform::SpritePtr m_collectBackgroundSprite;
    platform::SpritePtr m_collectBackgroundPressedSprite;
    platform::Ref<platform::GameObject> m_roadAnimator;
    // Texture widths per second: at 0.4 the road repeats every 2.5 seconds.
    float m_scrollRate = 0.4f;

    // Binds the row (null unbinds) and applies the slot's state.
    void Assign(DeliverySlot* deliverySlot);
    void OnButtonClick();
    void SetButtonImage(const platform::SpritePtr& idle, const platform::SpritePtr& pressed);
    // Draws a state; without a bound slot it is only remembered.
    void ChangeState(HUDState state);
    HUDState State() const { return m_state; }
    const DeliverySlot* Slot() const { return m_deliverySlot; }

protected:
    void Awake() override;
    void Update() override;

private:
    void RefreshEnRoute();
    float SecsUntilArrival() const;

    // Not owned; null while the row is unbound.
    DeliverySlot* m_deliverySlot = nullptr;
    // The state last passed to ChangeState, compared with the slot's in Update.
    HUDState m_state = HUDState::Empty;
    // Seconds until the next refresh of a trip.
    float m_updateTimer = 0.0f;
    float m_startingFillWidth = 0.0f;
    // Only x moves, wrapping once it passes 1.
    platform::Rect m_scrollRect{0.0f, 0.0f, 1.0f, 1.0f};
};
