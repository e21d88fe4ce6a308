/*
 * Runs the dialog that asks about one delivery truck: what it carries, how long it takes, and
 * whether to order it, speed it up or send it away. Show stores the request on the singleton and
 * opens the dialog, the show event fills in the fixed parts, and Update redraws the timer, price
 * and buttons while the dialog is in use. The button handlers do not rely on what was drawn but
 * ask the reward spawner for the slot's status again. Ordering and speeding up apply to reward
 * slots only; the automatic truck just shows its countdown.
 */
#include "dialogs/DialogDeliveryTruckAsk.h"

#include "core/AudioManager.h"
#include "core/GameContext.h"
#include "core/TimeString.h"
#include "dialogs/DialogDeliveries.h"
#include "hud/UIButtonPressedLook.h"
#include "hud/UIController.h"
#include "hud/UIMessage.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "progression/DeliveryDatabase.h"
#include "progression/GoalManager.h"
#include "services/Analytics.h"
#include "vehicles/DeliveryData.h"
#include "vehicles/DeliveryViewPort.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerRewardDeliveries.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleComponent.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleDatabase.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Seconds used for the automatic truck when no arrival is scheduled. Against a trip of 600
// seconds, 1 - 86400 / 600 is far below 0, so the bar is clamped to empty.
constexpr float kNoArrival = 86400.0f;

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

bool IsTutorialTruck(EntityType type) {
    return type == EntityType::DeliveryTruckTutorial1 || type == EntityType::DeliveryTruckTutorial2 ||
           type == EntityType::DeliveryTruckTutorial3;
}

// Without a goal manager this is false, so the ordinary flow applies.
bool IsTutorial() {
    return GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
}

} // namespace

void DialogDeliveryTruckAsk::Awake() {
    // This override replaces the base Awake, which therefore has to be called explicitly.
    SceneSingleton::Awake();
    if (m_inProgressFill) {
        m_startingFillWidth = m_inProgressFill->SizeDelta().x;
    }
}

// Does nothing when the scene holds no such dialog. The vehicle is the one OnButtonDeny sends
// away, and the reward slot is the one that ordering and speeding up act on.
void DialogDeliveryTruckAsk::Show(EntityType deliveryType, Vehicle* vehicle, int rewardSlot) {
    DialogDeliveryTruckAsk* dialog = Instance;
    if (dialog == nullptr) {
        return;
    }
    dialog->m_deliveryType = deliveryType;
    dialog->m_vehicle = vehicle;
    dialog->m_rewardSlot = rewardSlot;
    // Stored with the other fields before OpenDialog, because InitDialog reads them when the
    // dialog is shown.
    dialog->m_vehicleData = VehicleDatabase::Instance != nullptr
                                ? VehicleDatabase::Instance->GetVehicleData(deliveryType)
                                : nullptr;
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(dialog->MenuName(), false);
    }
}

void DialogDeliveryTruckAsk::OnShowUiElement() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("delivery_ask");
    }
    InitDialog();
}

void DialogDeliveryTruckAsk::InitDialog() {
    const DeliveryData* data = m_vehicleData != nullptr ? m_vehicleData->GetDeliveryData() : nullptr;
    SetText(m_deliveryTruckTitle, data != nullptr ? data->m_name : std::string());
    if (m_truckIcon && data != nullptr) {
        m_truckIcon->SetSprite(data->m_icon);
        // Takes its size from the sprite, so it has to follow SetSprite.
        m_truckIcon->SetNativeSize();
    }
    SetupRarities();
    // Draws the changing parts at once, so the dialog does not show the previous truck's timer
    // until the next Update.
    UpdateDialog();
}

// Counts the cards whose rarity is certain. Tutorial trucks carry a pack, and its whole size is
// reported as rarity 0. For the others only a mix with 100 for one rarity counts: two mixes of
// 100/0/0/0 and one of 70/30/0/0 give 2, 0, 0, 0.
std::array<int, 4> DialogDeliveryTruckAsk::CountRarities(EntityType deliveryType) {
    std::array<int, 4> counts{};
    DeliveryDatabase* database = DeliveryDatabase::Instance;
    if (database == nullptr) {
        return counts;
    }
    if (IsTutorialTruck(deliveryType)) {
        const std::optional<Delivered> pack = database->GetNextDelivery(0, deliveryType);
        counts[0] = pack ? static_cast<int>(pack->Items.size()) : 0;
        return counts;
    }
    for (const RarityMix& mix : database->GetRarityMixes(deliveryType)) {
        if (mix.Rarity0 == 100) {
            ++counts[0];
        } else if (mix.Rarity1 == 100) {
            ++counts[1];
        } else if (mix.Rarity2 == 100) {
            ++counts[2];
        } else if (mix.Rarity3 == 100) {
            ++counts[3];
        }
    }
    return counts;
}

// The total comes from the database and not from the counts, so it can be higher than their sum
// when some cards have no certain rarity.
void DialogDeliveryTruckAsk::SetupRarities() {
    const int cards =
        DeliveryDatabase::Instance != nullptr ? DeliveryDatabase::Instance->GetNumCards(m_deliveryType) : 0;
    SetText(m_totalCards, "<color=#FFD706FF>" + std::to_string(cards) + "</color> cards");
    const std::array<int, 4> counts = CountRarities(m_deliveryType);
    // Both arrays must keep the order of the counts, rarity 0 first. They hold pointers, so no
    // reference is copied.
    const std::array<const platform::Ref<platform::GameObject>*, 4> containers = {
        &m_commonContainer, &m_rareContainer, &m_epicContainer, &m_legendaryContainer};
    const std::array<const platform::Ref<platform::Text>*, 4> texts = {&m_commonCount, &m_rareCount,
                                                                       &m_epicCount, &m_legendaryCount};
    for (size_t i = 0; i < counts.size(); ++i) {
        SetShown(*containers[i], counts[i] > 0);
        SetText(*texts[i], "x" + std::to_string(counts[i]));
    }
}

void DialogDeliveryTruckAsk::Update() {
    if (IsInUse()) {
        UpdateDialog();
    }
}

// True when a slot other than this dialog's has a truck on its way or spawned. If slot 2 is busy,
// the dialog for slot 1 gets true and the one for slot 2 false; -1 means no slot is busy.
bool DialogDeliveryTruckAsk::OtherSlotBusy() const {
    const SpawnerRewardDeliveries* spawner = SpawnerRewardDeliveries::Instance;
    const int busy = spawner != nullptr ? spawner->GetEnRouteOrSpawnedSlot() : -1;
    return busy >= 0 && busy != m_rewardSlot;
}

// The length of the whole trip, not the time left; 0 when the truck has no delivery data, which
// UpdateEnRoute draws as a full bar.
float DialogDeliveryTruckAsk::EnRouteSeconds() const {
    const DeliveryData* data = m_vehicleData != nullptr ? m_vehicleData->GetDeliveryData() : nullptr;
    return data != nullptr ? data->EnRouteTime.Seconds() : 0.0f;
}

// Works out the status for the kind of truck and draws the matching view. The advert-watch truck
// has neither a timer nor an order, so nothing is redrawn for it.
void DialogDeliveryTruckAsk::UpdateDialog() {
    if (m_deliveryType == EntityType::DeliveryTruckAdWatch) {
        return;
    }
    float seconds = 0.0f;
    if (m_deliveryType == EntityType::DeliveryTruckAuto) {
        const SpawnerAutoDeliveries* autos = SpawnerAutoDeliveries::Instance;
        // The automatic truck counts as on its way until at least one has arrived.
        m_isEnRoute = autos != nullptr && autos->ArrivedCount() == 0;
        seconds = autos != nullptr && autos->IsScheduledToArrive() ? autos->SecsUntilArrival() : kNoArrival;
    } else if (IsRewardSlot()) {
        bool ready = false;
        if (SpawnerRewardDeliveries::Instance != nullptr) {
            SpawnerRewardDeliveries::Instance->GetStatus(m_rewardSlot, ready, m_isEnRoute, seconds);
        }
        // UpdateReadyToOrder returns true on every path, so a ready slot ends here and the
        // en-route view is not drawn over it.
        if (ready && UpdateReadyToOrder(seconds)) {
            return;
        }
    }
    if (m_isEnRoute) {
        UpdateEnRoute(seconds);
    }
}

bool DialogDeliveryTruckAsk::UpdateReadyToOrder(float seconds) {
    SetButtonImage(m_buttonActiveSprite, m_buttonActiveSpriteDown);
    SetText(m_orderTimer, TimeString::Timer(seconds, false));
    if (m_orderText) {
        m_orderText->GetGameObject()->SetActive(true);
    }
    SetShown(m_inProgressContainer, false);
    SetShown(m_inProgressMaskContainer, false);
    // While another slot is busy this truck cannot simply be ordered, so the paid option takes the
    // place of the plain one; the two containers are never shown together.
    const bool getItNow = OtherSlotBusy();
    SetShown(m_getItNowContainer, getItNow);
    SetShown(m_readyContainer, !getItNow);
    if (getItNow) {
        // Replaces the active sprites set above, so it must come after them.
        SetButtonImage(m_buttonGetItNowSprite, m_buttonGetItNowSpriteDown);
        // The truck has not set out yet, so the price shown is worked out from the whole trip.
        SetText(m_getItNowCost, std::to_string(GameContext::SkipWaitPrice(EnRouteSeconds())));
    }
    SetShown(m_roadAnimator, false);
    return true;
}

float DialogDeliveryTruckAsk::ScrollStep(float x, float delta) {
    x += delta;
    while (x > 1.0f) {
        x -= 1.0f;
    }
    return x;
}

// Shared by two kinds of truck. A reward truck shows price, countdown and scrolling road, and its
// button stays active for a speed-up; the automatic truck shows only the countdown, with the
// inactive button.
void DialogDeliveryTruckAsk::UpdateEnRoute(float seconds) {
    const bool isAuto = m_deliveryType == EntityType::DeliveryTruckAuto;
    SetShown(m_getItNowContainer, false);
    SetShown(m_roadAnimator, true);
    if (isAuto) {
        SetText(m_orderTimer, TimeString::Timer(seconds, false));
    } else {
        SetText(m_costText, std::to_string(GameContext::SkipWaitPrice(seconds)));
        SetButtonImage(m_buttonActiveSprite, m_buttonActiveSpriteDown);
        SetText(m_inProgressTimer, TimeString::Timer(seconds, false));
        m_scrollRect.x = ScrollStep(m_scrollRect.x, platform::Time::DeltaTime() * m_scrollRate);
        if (m_inProgressTile) {
            m_inProgressTile->SetUvRect(m_scrollRect);
        }
    }
    // The two views exclude each other, and both are set every time because the same dialog serves
    // either kind of truck.
    SetShown(m_readyContainer, isAuto);
    SetShown(m_inProgressContainer, !isAuto);
    SetShown(m_inProgressMaskContainer, !isAuto);
    if (m_buttonImage) {
        m_buttonImage->SetSprite(isAuto ? m_buttonInActiveSprite : m_buttonActiveSprite);
    }
    if (m_orderText) {
        m_orderText->GetGameObject()->SetActive(false);
    }
    // With a 600 second trip and 150 seconds left the bar is filled to 0.75.
    const float enRoute = EnRouteSeconds();
    // A zero en-route time reads as arrived, never as a division by zero.
    UpdateFill(enRoute > 0.0f ? std::clamp(1.0f - seconds / enRoute, 0.0f, 1.0f) : 1.0f);
}

// Changes the sprite on show together with the pair kept by the pressed look, so the two do not
// drift apart.
void DialogDeliveryTruckAsk::SetButtonImage(const platform::SpritePtr& idle,
                                            const platform::SpritePtr& pressed) {
    if (m_buttonImage) {
        m_buttonImage->SetSprite(idle);
    }
    if (auto* look = m_orderButton ? m_orderButton->GetComponent<UIButtonPressedLook>() : nullptr) {
        look->m_normal = idle;
        look->m_pressed = pressed;
    }
}

// Expects 0 to 1 in spite of its name, and multiplies the width saved in Awake. Using the current
// width instead would shrink the bar further on every call.
void DialogDeliveryTruckAsk::UpdateFill(float percent) {
    if (m_inProgressFill) {
        const platform::Vector2 size = m_inProgressFill->SizeDelta();
        m_inProgressFill->SetSizeDelta({m_startingFillWidth * percent, size.y});
    }
}

// One button with three outcomes: a ready slot is ordered, a ready slot with another one busy is
// bought at once, and a truck on its way is sped up. A slot that is neither ready nor en route
// does nothing.
void DialogDeliveryTruckAsk::OnButtonOrder() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    SpawnerRewardDeliveries* spawner = SpawnerRewardDeliveries::Instance;
    // The automatic truck comes by itself; the advert-watch truck has no slot to order.
    if (!IsRewardSlot() || spawner == nullptr) {
        return;
    }
    bool ready = false;
    bool enRoute = false;
    float seconds = 0.0f;
    // Asked again at the tap, as the status may have changed since the dialog was last drawn.
    spawner->GetStatus(m_rewardSlot, ready, enRoute, seconds);
    if (!ready) {
        if (enRoute) {
            OnButtonSpeedUp();
        }
        return;
    }
    AudioManager::SoundPlay(AudioType::RequestTruck);
    // Leaves before TriggerEnRoute, so no second truck sets out while another slot is busy.
    if (OtherSlotBusy()) {
        // Get it now: only a speed-up that was paid counts as an order.
        if (SpeedUp() && GoalManager::Instance != nullptr) {
            GoalManager::Instance->OnOrderDelivery();
        }
        return;
    }
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->DeliveryRequest(m_deliveryType);
    }
    spawner->TriggerEnRoute(m_rewardSlot, false);
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnOrderDelivery();
    }
    CloseDialog();
    // During the tutorial the deliveries overview is closed as well, not just this dialog.
    if (IsTutorial() && DialogDeliveries::Instance != nullptr) {
        DialogDeliveries::Instance->Close();
    }
}

void DialogDeliveryTruckAsk::OnButtonSpeedUp() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    SpeedUp();
}

// Returns true only after the gems were spent and the truck brought in. Each refusal comes before
// the spending, so a false result has cost nothing.
bool DialogDeliveryTruckAsk::SpeedUp() {
    SpawnerRewardDeliveries* spawner = SpawnerRewardDeliveries::Instance;
    Currency* currency = Currency::Instance;
    if (!IsRewardSlot() || spawner == nullptr || currency == nullptr) {
        return false;
    }
    bool ready = false;
    bool enRoute = false;
    float seconds = 0.0f;
    spawner->GetStatus(m_rewardSlot, ready, enRoute, seconds);
    // A truck already in the city has no wait left to buy, and freeing its slot would strand it there.
    if (!ready && !enRoute) {
        return false;
    }
    const int price = GameContext::SkipWaitPrice(seconds);
    // Having exactly the price is enough: 50 gems pay a price of 50, while 49 bring up the message
    // and leave the dialog open.
    if (currency->Gems() < price) {
        UIMessage::Show("You haven't got enough bills to complete this action.", "", "Insufficient Funds",
                        Currency::GetIcon(CurrencyType::Gems), nullptr);
        return false;
    }
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->DeliverySpeedUp(m_deliveryType);
    }
    currency->SpendGems(price, "delivery_speedup");
    // Frees the slot and returns the truck type, which the card reveal below needs.
    const EntityType truck = spawner->InstantArrival(m_rewardSlot);
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnSpeedUpDelivery();
    }
    // Closed before the reveal starts, so the dialog is not left open behind it.
    CloseDialog();
    DeliveryViewPort::Get().ShowRevealCards(truck, nullptr);
    return true;
}

// The vehicle may be gone or never have been given; the dialog closes either way.
void DialogDeliveryTruckAsk::OnButtonDeny() {
    if (Vehicle* vehicle = m_vehicle.Get()) {
        vehicle->SendMessage(VehicleMessage::LeaveCity);
    }
    CloseDialog();
}

void DialogDeliveryTruckAsk::CloseDialog() {
    if (UIController::Instance != nullptr) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}
