/*
 * Shows one supercharge outcome at a time and lets its building collect once the popup has gone.
 * Trigger parks the building and outcome in the pending fields and starts ResultRoutine, which
 * hides whatever is on show, waits until it has left the screen, fills the popup and moves the
 * building from pending to shown. Update or a tap then starts the hide, whose finished event
 * reaches OnHideComplete and collects for the shown building.
 */
#include "hud/HUDSuperchargeResult.h"

#include "buildings/BuildingLevel.h"
#include "buildings/Resource.h"
#include "hud/HUDAssistant.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "progression/Currency.h"

#include <string>

namespace {

// Skips a reference that is unset or whose object is gone.
void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* live = object.Get()) {
        live->SetActive(active);
    }
}

// Icon and amount are set independently, so a missing one does not hold back the other. An amount
// of 12 reads x12.
void ShowRow(const platform::Ref<platform::Image>& icon, const platform::Ref<platform::Text>& qty,
             const platform::SpritePtr& sprite, int amount) {
    if (platform::Image* image = icon.Get()) {
        image->SetSprite(sprite);
    }
    if (platform::Text* text = qty.Get()) {
        text->SetText("x" + std::to_string(amount));
    }
}

// The capacity times the multiplier, cut toward zero; 0 without capacity.
int Reward(int capacity, float multiplier) {
    // A capacity of 25 at a multiplier of 1.5 gives 37.5, hence 37. A product below 1 becomes 0,
    // which FillRewards treats as no reward of that kind.
    return capacity > 0 ? static_cast<int>(static_cast<float>(capacity) * multiplier) : 0;
}

} // namespace

void HUDSuperchargeResult::Awake() {
    SceneSingleton::Awake();
    // An object that is not the registered Instance stops here and takes no hide subscription.
    if (Instance != this) {
        return;
    }
    // The popup's own step and routine must keep running while it is hidden.
    platform::UIElement* element = UiElement();
    element->SetDeactivateOnHide(false);
    m_hideSubscription = platform::EventSubscription(element->OnHideFinished(), [this] { OnHideComplete(); });
}

void HUDSuperchargeResult::OnDestroy() {
    m_hideSubscription.Reset();
    SceneSingleton::OnDestroy();
}

void HUDSuperchargeResult::Trigger(Building* building, bool success) {
    // An earlier routine may still be waiting for the old popup to hide; left running, it would
    // show a result alongside the new routine.
    StopAllRoutines();
    // A result still waiting for the popup to hide is replaced before it ever showed: its building collects
    // now, or its stores would wait for a showing that never comes.
    const platform::Ref<Building> superseded = m_pendingBuilding;
    m_pendingBuilding = building;
    // Triggering the same building again skips this collection, because its new showing collects
    // at the end.
    if (Building* waiting = superseded.Get(); waiting != nullptr && waiting != building) {
        Collect(*waiting);
    }
    m_pendingSuccess = success;
    // Started after both pending fields are set, because the routine reads them as soon as nothing
    // is on screen.
    StartRoutine(ResultRoutine());
}

platform::Routine HUDSuperchargeResult::ResultRoutine() {
    if (IsInUse()) {
        HideUiElement(false);
    }
    // Checks once a frame until the old popup is off screen; filling the rows earlier would change
    // its contents while it is still visible.
    while (IsOnScreen()) {
        co_await platform::NextFrame{};
    }
    const bool success = m_pendingSuccess;
    SetActive(m_fail, !success);
    SetActive(m_success, success);
    if (const Building* building = m_pendingBuilding.Get(); success && building != nullptr) {
        FillRewards(*building);
    }
    // Handed over here rather than in Trigger: until the previous hide has finished,
    // m_shownBuilding still names the building OnHideComplete has to collect for.
    m_shownBuilding = m_pendingBuilding;
    m_pendingBuilding = nullptr;
    m_lastSuccess = success;
    m_timer = 0.0f;
    ShowUiElement(false);
}

// Works out the amounts to display from the production capacities of the building's level. It only
// writes to the popup; the stores themselves are collected later through Collect.
void HUDSuperchargeResult::FillRewards(const Building& building) {
    const BuildingLevel* level = building.m_buildingLevel;
    if (level == nullptr) {
        return;
    }
    const Resource::SuperchargeSettings settings = Resource::Instance != nullptr
                                                       ? Resource::Instance->m_superchargeSettings
                                                       : Resource::SuperchargeSettings{};
    const int resources =
        Reward(level->m_resourceSupply.m_productionCapacity, settings.CapacityMultiplierResources);
    const int coins = Reward(level->m_coinSupply.m_productionCapacity, settings.CapacityMultiplierCoins);
    const ResourceType type =
        building.m_buildingData != nullptr ? building.m_buildingData->m_resourceType : ResourceType::None;
    const platform::SpritePtr resourceIcon =
        Resource::Instance != nullptr ? Resource::Instance->GetIcon(type) : nullptr;
    const platform::SpritePtr coinIcon = Currency::GetIcon(CurrencyType::Coins);
    SetActive(m_reward1Root, true);
    // The second row appears only when both amounts reach 1. With 30 resources and 10 coins the
    // rows read x30 and x10; with 0 and 10 the coins move up into the first row.
    const bool both = resources >= 1 && coins >= 1;
    SetActive(m_reward2Root, both);
    if (both) {
        ShowRow(m_reward1Icon, m_reward1Qty, resourceIcon, resources);
        ShowRow(m_reward2Icon, m_reward2Qty, coinIcon, coins);
    } else if (resources >= 1) {
        ShowRow(m_reward1Icon, m_reward1Qty, resourceIcon, resources);
    } else {
        ShowRow(m_reward1Icon, m_reward1Qty, coinIcon, coins);
    }
}

void HUDSuperchargeResult::Update() {
    if (!IsInUse()) {
        return;
    }
    // UI time: the popup goes away even while the game's clock is paused.
    m_timer += platform::Time::UnscaledDeltaTime();
    if (m_timer >= m_displayTime) {
        // Back to zero, or the next frame would pass the limit again and could ask for a second
        // hide.
        m_timer = 0.0f;
        HideUiElement(false);
    }
}

void HUDSuperchargeResult::OnClick() {
    m_timer = 0.0f;
    HideUiElement(false);
}

void HUDSuperchargeResult::OnHideComplete() {
    const platform::Ref<Building> shown = m_shownBuilding;
    // Emptied before collecting, so a repeated hide event finds no building and cannot collect a
    // second time.
    m_shownBuilding = nullptr;
    if (Building* building = shown.Get()) {
        Collect(*building);
    }
}

void HUDSuperchargeResult::Reset() {
    StopAllRoutines();
    const platform::Ref<Building> shown = m_shownBuilding;
    const platform::Ref<Building> pending = m_pendingBuilding;
    // Both slots are emptied before the instant hide below, so if that hide reaches OnHideComplete
    // there is nothing left to collect twice.
    m_shownBuilding = nullptr;
    m_pendingBuilding = nullptr;
    m_timer = 0.0f;
    for (const platform::Ref<Building>& ref : {shown, pending}) {
        if (Building* building = ref.Get()) {
            Collect(*building);
        }
    }
    if (IsInUse()) {
        HideUiElement(true);
    }
}

void HUDSuperchargeResult::Collect(Building& building) {
    building.OnCollectResources();
    building.OnCollectCoins();
}

// Without an assistant the message is dropped. Success queues it as a Tip, failure as Danger.
void HUDSuperchargeResult::QueueSuperchargeFeedback(std::string_view message, bool success, float seconds) {
    if (HUDAssistant::Instance == nullptr) {
        return;
    }
    const HUDAssistant::Mode mode = success ? HUDAssistant::Mode::Tip : HUDAssistant::Mode::Danger;
    HUDAssistant::Instance->QueueMessage(message, mode, HUDAssistant::Alignment::Left, nullptr, seconds,
                                         HUDAssistant::Overlay::Without, HUDAssistant::TextEntry::NewText);
}
