/*
 * Keeps one delivery slot in m_deliverySlot, with -1 for none, and draws that truck's countdown.
 * Show and CheckResume both test the slot with IsOnItsWay, then Initialise sets the icon and
 * forces a Refresh of bar and texts before the overlay appears. From then on Update refreshes the
 * bar every frame while the panel is in use and the texts once the whole second changes. The
 * spawner is looked up at each use, and a missing one reads as no truck.
 */
#include "hud/HUDExpressDelivery.h"

#include "core/GameContext.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicles/DeliveryData.h"
#include "vehicles/DeliverySlot.h"
#include "vehicles/SpawnerRewardDeliveries.h"
#include "vehicles/VehicleData.h"

#include <algorithm>
#include <string>

float HUDExpressDelivery::ArrivalFill(float secsUntilArrival, float secsEnRoute) {
    // Tested first because the trip length is the divisor below. With 30 seconds left of 120 the
    // result is 1 - 0.25 = 0.75; more time left than the trip lasts clamps to 0, and a time below
    // zero clamps to 1.
    if (secsEnRoute <= 0.0f) {
        return secsUntilArrival > 0.0f ? 0.0f : 1.0f;
    }
    return std::clamp(1.0f - secsUntilArrival / secsEnRoute, 0.0f, 1.0f);
}

void HUDExpressDelivery::Awake() {
    SceneSingleton::Awake();
    if (Instance != this) {
        return;
    }
    if (const platform::RawImage* tile = m_tile.Get()) {
        m_scrollRect = tile->UvRect();
    }
    // The full width has to be read before the first Refresh changes it. Refresh scales this
    // stored width, as scaling the current one would shrink the bar further on each frame.
    if (const platform::Image* fill = m_timerFill.Get()) {
        m_startingFillWidth = fill->Rect().SizeDelta().x;
    }
}

void HUDExpressDelivery::Show(int slot) {
    // A truck that already stands at its bay would only flash the panel before the spawner closes it.
    if (m_deliverySlot >= 0 || !IsOnItsWay(slot)) {
        return;
    }
    // Set before ShownSlot, which reads it. IsOnItsWay has just found this slot, so the pointer
    // can be dereferenced.
    m_deliverySlot = slot;
    Initialise(*ShownSlot());
    ShowUiElement(false);
}

void HUDExpressDelivery::Close(bool instant) {
    // Forgotten even when the overlay is not in use, so that a later CheckResume does not bring
    // the panel back.
    m_deliverySlot = -1;
    if (IsInUse()) {
        HideUiElement(instant);
    }
}

void HUDExpressDelivery::CheckResume() {
    if (m_deliverySlot < 0) {
        return;
    }
    // The truck may have arrived while the HUD kept the panel hidden: the spawner never closed it then.
    if (!IsOnItsWay(m_deliverySlot)) {
        m_deliverySlot = -1;
        return;
    }
    Initialise(*ShownSlot());
    ShowUiElement(false);
}

void HUDExpressDelivery::OnButtonClick() {
    if (m_deliverySlot >= 0 && SpawnerRewardDeliveries::Instance != nullptr) {
        SpawnerRewardDeliveries::Instance->OnButtonRewardDelivery(m_deliverySlot);
    }
}

DeliverySlot* HUDExpressDelivery::ShownSlot() const {
    SpawnerRewardDeliveries* spawner = SpawnerRewardDeliveries::Instance;
    return spawner != nullptr && m_deliverySlot >= 0 ? spawner->GetSlot(m_deliverySlot) : nullptr;
}

bool HUDExpressDelivery::IsOnItsWay(int slot) const {
    SpawnerRewardDeliveries* spawner = SpawnerRewardDeliveries::Instance;
    const DeliverySlot* state = spawner != nullptr && slot >= 0 ? spawner->GetSlot(slot) : nullptr;
    return state != nullptr && state->IsEnRoute() && state->m_spawnData.SecsUntilArrival() > 0.0f;
}

void HUDExpressDelivery::Initialise(DeliverySlot& slot) {
    const VehicleData* vehicle = slot.m_spawnData.m_vehicleData;
    const DeliveryData* delivery = vehicle != nullptr ? vehicle->GetDeliveryData() : nullptr;
    if (platform::Image* icon = m_truckIcon.Get(); icon != nullptr && delivery != nullptr) {
        icon->SetSprite(delivery->m_icon);
    }
    // Forced, because the new truck may have the same whole second left as the one shown before,
    // and its texts would then be skipped.
    Refresh(slot, true);
}

void HUDExpressDelivery::Update() {
    if (!IsInUse()) {
        return;
    }
    if (DeliverySlot* slot = ShownSlot()) {
        Refresh(*slot, false);
    }
    Scroll(platform::Time::UnscaledDeltaTime());
}

void HUDExpressDelivery::Refresh(DeliverySlot& slot, bool forced) {
    const float secsLeft = slot.m_spawnData.SecsUntilArrival();
    if (platform::Image* fill = m_timerFill.Get()) {
        platform::RectTransform& rect = fill->Rect();
        const float fraction = ArrivalFill(secsLeft, slot.m_spawnData.SecsEnRoute());
        rect.SetSizeDelta({m_startingFillWidth * fraction, rect.SizeDelta().y});
    }
    const int whole = slot.m_spawnData.SecsUntilArrival_Int();
    if (whole == m_secsUntilArrival_Int && !forced) {
        return;
    }
    m_secsUntilArrival_Int = whole;
    if (platform::Text* text = m_timerText.Get()) {
        text->SetText(slot.GetHUDText(DeliverySlot::HUDState::EnRoute));
    }
    if (platform::Text* cost = m_costText.Get()) {
        cost->SetText(std::to_string(GameContext::SkipWaitPrice(secsLeft)));
    }
}

void HUDExpressDelivery::Scroll(float deltaTime) {
    m_scrollRect.x += deltaTime * m_scrollRate;
    // Wraps the offset so it does not grow without end: 0.98 plus a step of 0.05 becomes 0.03.
    if (m_scrollRect.x > 1.0f) {
        m_scrollRect.x -= 1.0f;
    }
    if (platform::RawImage* tile = m_tile.Get()) {
        tile->SetUvRect(m_scrollRect);
    }
}
