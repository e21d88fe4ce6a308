/*
 * Keeps one overview row in step with the delivery slot it is bound to. Assign binds the slot and
 * draws its state; after that Update compares the slot's state with the drawn one each frame and
 * redraws on a change. ChangeState sets what is visible, the texts and the button sprites, while
 * the countdown, price and progress bar of a truck on its way are refreshed about once a second
 * and the road scrolls every frame. The row never changes the slot itself: a tap is passed to the
 * reward spawner by slot id.
 */
#include "dialogs/DialogDeliverySlot.h"

#include "core/GameContext.h"
#include "hud/UIButtonPressedLook.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "vehicles/DeliveryData.h"
#include "vehicles/SpawnerRewardDeliveries.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleDatabase.h"

#include <algorithm>
#include <string>

namespace {

// Seconds between two refreshes of the countdown, price and progress bar.
constexpr float kRefreshSeconds = 1.0f;

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

// For references to components, which are shown or hidden through their game object. A Ref to a
// GameObject picks the plain overload above, as a non-template function wins on an equal match.
template <typename T>
void SetShown(const platform::Ref<T>& component, bool shown) {
    if (component) {
        component->GetGameObject()->SetActive(shown);
    }
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

// Null when there is no database, no entry for the type or no delivery data in it.
const DeliveryData* DataOf(EntityType type) {
    const VehicleData* data =
        VehicleDatabase::Instance != nullptr ? VehicleDatabase::Instance->GetVehicleData(type) : nullptr;
    return data != nullptr ? data->GetDeliveryData() : nullptr;
}

} // namespace

// Records the full width of the bar. It has to be read before RefreshEnRoute first shrinks the
// bar, or later widths would be fractions of a fraction.
void DialogDeliverySlot::Awake() {
    if (m_inProgressFill) {
        m_startingFillWidth = m_inProgressFill->SizeDelta().x;
    }
}

// The slot is not owned and is read every frame, so it must outlive the binding or be unbound
// first. Unbinding leaves the last look on screen.
void DialogDeliverySlot::Assign(DeliverySlot* deliverySlot) {
    m_deliverySlot = deliverySlot;
    if (m_deliverySlot != nullptr) {
        ChangeState(m_deliverySlot->m_hudState);
    }
}

void DialogDeliverySlot::OnButtonClick() {
    if (m_deliverySlot != nullptr && SpawnerRewardDeliveries::Instance != nullptr) {
        SpawnerRewardDeliveries::Instance->OnButtonRewardDelivery(m_deliverySlot->m_slotId);
    }
}

// Sets the sprite now on show and also the pair held by the pressed look, so that both agree on
// the idle sprite.
void DialogDeliverySlot::SetButtonImage(const platform::SpritePtr& idle, const platform::SpritePtr& pressed) {
    if (m_buttonBackground) {
        m_buttonBackground->SetSprite(idle);
    }
    if (auto* look = m_button ? m_button->GetComponent<UIButtonPressedLook>() : nullptr) {
        look->m_normal = idle;
        look->m_pressed = pressed;
    }
}

void DialogDeliverySlot::ChangeState(HUDState state) {
    // Stored before the checks, so a state that is not drawn still counts as handled and Update
    // does not try it again each frame. A state passed in that differs from the slot's is replaced
    // at the next Update.
    m_state = state;
    const int index = static_cast<int>(state);
    // Arrived is taken as the highest state; one added after it would be ignored here until this
    // bound is raised.
    if (index < 0 || index > static_cast<int>(HUDState::Arrived) || m_deliverySlot == nullptr) {
        return;
    }
    DeliverySlot& slot = *m_deliverySlot;
    const bool inProgress = state == HUDState::EnRoute;
    const bool locked = state == HUDState::Locked;
    SetShown(m_emptyText, state == HUDState::Empty);
    SetShown(m_inProgressContainer, inProgress);
    SetShown(m_inProgressMask, inProgress);
    SetShown(m_roadImage, inProgress);
    SetShown(m_reservedTextContainer, locked);
    SetShown(m_reservedTimerContainer, locked);
    SetShown(m_truckImage, state != HUDState::Empty);
    SetShown(m_status, state == HUDState::Arrived);
    SetShown(m_requestContainer, state == HUDState::ReadyToOrder);
    SetShown(m_roadAnimator, inProgress);
    // A type without delivery data clears the sprite, so the icon of an earlier truck does not
    // stay.
    if (state != HUDState::Empty && m_truckImage) {
        const DeliveryData* data = DataOf(slot.m_entityType);
        m_truckImage->SetSprite(data != nullptr ? data->m_icon : nullptr);
    }
    switch (state) {
    case HUDState::Empty:
        SetButtonImage(m_emptyBackgroundSprite, m_emptyBackgroundSprite);
        break;
    case HUDState::Locked: {
        // The same locked look serves two cases, told apart only by the text: a delivery already
        // spawned, or a bay held for another reason.
        const bool occupied = SpawnerRewardDeliveries::Instance != nullptr &&
                              SpawnerRewardDeliveries::Instance->IsDeliverySpawned();
        SetText(m_reservedText, occupied ? "Parking Bay Occupied" : "Parking Bay Reserved");
        SetText(m_reservedTimer, slot.GetHUDText(state));
        // Iterates over pointers, so the references themselves are not copied.
        for (const platform::Ref<platform::Text>* text : {&m_reservedText, &m_reservedTimer}) {
            if (*text) {
                (*text)->SetColor(platform::Color::White());
            }
        }
        SetButtonImage(m_reservedBackgroundSprite, m_reservedBackgroundPressedSprite);
        break;
    }
    case HUDState::ReadyToOrder:
        SetText(m_requestTimer, slot.GetHUDText(state));
        SetButtonImage(m_reservedBackgroundSprite, m_reservedBackgroundPressedSprite);
        break;
    case HUDState::EnRoute:
        SetText(m_inProgressTimer, slot.GetHUDText(state));
        SetText(m_inProgressCost, std::to_string(GameContext::SkipWaitPrice(SecsUntilArrival())));
        SetButtonImage(m_inProgressBackgroundSprite, m_inProgressBackgroundSprite);
        // The first frame of the trip refreshes the countdown at once.
        m_updateTimer = 0.0f;
        break;
    case HUDState::Arrived:
        SetText(m_status, "Open");
        SetButtonImage(m_collectBackgroundSprite, m_collectBackgroundPressedSprite);
        break;
    }
}

float DialogDeliverySlot::SecsUntilArrival() const {
    return m_deliverySlot != nullptr ? m_deliverySlot->m_spawnData.SecsUntilArrival() : 0.0f;
}

void DialogDeliverySlot::Update() {
    if (m_deliverySlot == nullptr) {
        return;
    }
    // Comes first, so the rest of this frame works with the slot's current state.
    if (m_deliverySlot->m_hudState != m_state) {
        ChangeState(m_deliverySlot->m_hudState);
    }
    const float dt = platform::Time::DeltaTime();
    m_updateTimer -= dt;
    if (m_state != HUDState::EnRoute) {
        return;
    }
    // Below 0 and not equal to it, so while no time passes the timer set to 0 by ChangeState waits
    // for the next frame that does advance.
    if (m_updateTimer < 0.0f) {
        m_updateTimer = kRefreshSeconds;
        RefreshEnRoute();
    }
    m_scrollRect.x += dt * m_scrollRate;
    // A loop, since a long frame can pass the end more than once: 0.9 plus 4 seconds at 0.4 is
    // 2.5, which wraps to 0.5.
    while (m_scrollRect.x > 1.0f) {
        m_scrollRect.x -= 1.0f;
    }
    if (m_inProgressTile) {
        m_inProgressTile->SetUvRect(m_scrollRect);
    }
}

// Needs a bound slot; Update has checked that before the call.
void DialogDeliverySlot::RefreshEnRoute() {
    const float seconds = SecsUntilArrival();
    SetText(m_inProgressTimer, m_deliverySlot->GetHUDText(m_state));
    SetText(m_inProgressCost, std::to_string(GameContext::SkipWaitPrice(seconds)));
    if (m_inProgressFill) {
        const float enRoute = m_deliverySlot->m_spawnData.SecsEnRoute();
        // The elapsed share of the trip: 30 of 120 seconds left gives 0.75, so a bar 200 wide is
        // drawn 150 wide. More time left than the trip takes clamps to 0, and a trip of zero
        // length shows a full bar.
        const float fill = enRoute > 0.0f ? std::clamp(1.0f - seconds / enRoute, 0.0f, 1.0f) : 1.0f;
        const platform::Vector2 size = m_inProgressFill->SizeDelta();
        m_inProgressFill->SetSizeDelta({m_startingFillWidth * fill, size.y});
    }
}
