/*
 * Turns a HUD mode number into a set of visible overlays and keeps the coin, gem and happiness
 * readouts current. A mode selects a row of a constant table, and the row is applied step by step:
 * plain objects through SetObject, overlays through UIController, the resource flags on Resource,
 * and last the checks of other HUD pieces. Hiding is a flag kept beside the stored mode, so the
 * HUD can come back in the mode it had. Each frame Update moves the two counters and recomputes
 * happiness, while the reward targets and dialog calls hand over to other objects.
 */
#include "hud/HUDManager.h"

#include "buildings/Resource.h"
#include "dialogs/DialogDeliveryTruckAsk.h"
#include "dialogs/DialogRevealCards.h"
#include "hud/HUDCitizenLeaving.h"
#include "hud/HUDDeliveries.h"
#include "hud/HUDExpressDelivery.h"
#include "hud/HUDHappinessAlert.h"
#include "hud/HUDHelpingHand.h"
#include "hud/HUDNextCitizen.h"
#include "hud/UICoins.h"
#include "hud/UIController.h"
#include "hud/UIFingerDrag.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

// Upper clamp of both counters: a balance of 1,200,000 is cut to this by HUDNumber::ChangeTo, so
// the counter ends at 999,999 and ShownCoins reports that figure too.
constexpr double kMaxMoney = 999999.0;

// IfEnabled is settled when the mode is applied, from m_goalButtonEnabled; mode 1 is the row that
// uses it.
enum class GoalButton { Hide, Show, IfEnabled };
// The closing step of SetHUDMode. A row holds one value, so a mode that needs two actions has a
// combined value, such as LeavingThenExpress.
enum class Then { Nothing, HideLeaving, HideLeavingClearAlert, Express, LeavingThenExpress };

// One row of the mode table, in the order the steps run.
struct ModeRow {
    bool Loading;
    bool TopCounters;
    bool Shop;
    GoalButton Goal;
    bool Deliveries;
    bool NextCitizen;
    HudResources Hidden; // counted as sufficient for the low-stock alerts
    // In modes 1 to 9 these are exactly the resources missing from Hidden, so a bar and its alert
    // come together. Modes 10 to 12 differ: they show a single bar while no resource is counted as
    // sufficient.
    HudResources Bars;
    Then Last;
};

// Stands in the table as mode 0. With no bars on screen, all three resources count as sufficient,
// so no low-stock alert is raised for them.
constexpr ModeRow kHidden = {false,
                             false,
                             false,
                             GoalButton::Hide,
                             false,
                             false,
                             HudResources::All,
                             HudResources::None,
                             Then::HideLeaving};

// Modes -1 to 12; every other mode shows everything.
constexpr std::array<ModeRow, 14> kRows = {{
    {true, false, false, GoalButton::Hide, false, false, HudResources::All, HudResources::None,
     Then::HideLeavingClearAlert},
    kHidden,
    {false, true, false, GoalButton::IfEnabled, false, false, HudResources::All, HudResources::None,
     Then::Nothing},
    {false, true, true, GoalButton::Show, false, false, HudResources::All, HudResources::None, Then::Nothing},
    {false, true, true, GoalButton::Show, false, false, HudResources::Food | HudResources::Roads,
     HudResources::Power, Then::Nothing},
    {false, true, true, GoalButton::Show, false, false, HudResources::Food | HudResources::Roads,
     HudResources::Power, Then::Nothing},
    {false, true, true, GoalButton::Show, true, false, HudResources::Food | HudResources::Roads,
     HudResources::Power, Then::Express},
    {false, true, true, GoalButton::Show, true, false, HudResources::Roads,
     HudResources::Power | HudResources::Food, Then::Express},
    {false, true, false, GoalButton::Show, true, false, HudResources::Roads,
     HudResources::Power | HudResources::Food, Then::Express},
    {false, true, true, GoalButton::Show, true, false, HudResources::Roads,
     HudResources::Power | HudResources::Food, Then::Express},
    {false, true, true, GoalButton::Show, true, false, HudResources::None, HudResources::All, Then::Express},
    {false, false, false, GoalButton::Hide, false, false, HudResources::None, HudResources::Power,
     Then::LeavingThenExpress},
    {false, false, false, GoalButton::Hide, false, false, HudResources::None, HudResources::Food,
     Then::LeavingThenExpress},
    {false, false, false, GoalButton::Hide, false, false, HudResources::None, HudResources::Roads,
     Then::LeavingThenExpress},
}};

// Differs from mode 9 in two points: it shows the next-citizen panel, which no table row does, and
// it runs the citizen-leaving check before the express one.
constexpr ModeRow kShowAll = {false,
                              true,
                              true,
                              GoalButton::Show,
                              true,
                              true,
                              HudResources::None,
                              HudResources::All,
                              Then::LeavingThenExpress};

const ModeRow& RowOf(int mode) {
    // The range check must come before the lookup, because operator[] on the array does not check
    // its index. A new row at the end of the table needs this bound raised with it.
    if (mode < -1 || mode > 12) {
        return kShowAll;
    }
    // The table starts at mode -1, hence the shift by one: mode -1 reads row 0, mode 0 reads row 1
    // and mode 12 reads row 13.
    return kRows[static_cast<size_t>(mode + 1)];
}

} // namespace

void HUDManager::Awake() {
    SceneSingleton::Awake();
    // A manager that is not the scene's Instance stops here, before it binds or rewrites the
    // shared texts and the happiness meter.
    if (Instance != this) {
        return;
    }
    // The range has to be set before the texts are added, since AddUIText draws the number at
    // once.
    m_hudNumberCoins.Init(HUDNumber::IncType::VALUE, 0.0, kMaxMoney, 0.0);
    m_hudNumberGems.Init(HUDNumber::IncType::VALUE, 0.0, kMaxMoney, 0.0);
    m_hudNumberCoins.AddUIText(m_hudCoinsText.Get());
    m_hudNumberGems.AddUIText(m_hudGemsText.Get());
    m_overallHappiness = 0.0f;
    if (platform::Text* text = m_hudHappinessText.Get()) {
        // Written by hand because UpdateHappiness redraws only when the percentage changes, so a
        // city that stays at 0 would never get its text.
        text->SetText("0%");
    }
    if (HUDHappinessAlert* alert = m_happinessAlert.Get()) {
        alert->UpdateFill(0.0f);
    }
    m_uiCoins = FindCoinWidget();
}

// Applies a mode whether or not it differs from the current one, which ShowDefaultHud relies on.
// The m_hidden flag is left alone, so after HideAll the HUD still reports itself hidden until
// ClearHidden or ShowDefaultHud resets it.
void HUDManager::SetHUDMode(int mode, bool instant) {
    platform::Log::Info("HUDMode=" + std::to_string(mode) + (instant ? " (instant)" : ""));
    // The number is stored as given. Mode 50 draws the same HUD as 99, but HudShowingAll compares
    // with 99 and returns false for it.
    m_hudMode = mode;
    const Motion motion = instant ? Motion::Instant : Motion::Animated;
    const ModeRow& row = RowOf(mode);
    SetObject(m_loading, row.Loading);
    ApplyTopCounters(row.TopCounters, motion);
    Overlay(kButtonShop, row.Shop, motion);
    Overlay(kButtonGoal,
            row.Goal == GoalButton::Show || (row.Goal == GoalButton::IfEnabled && m_goalButtonEnabled),
            motion);
    Overlay(kDeliveries, row.Deliveries, motion);
    Overlay(kNextCitizen, row.NextCitizen, motion);
    SetResourceSwitches(row.Hidden);
    ApplyResourceBars(row.Bars, motion);
    switch (row.Last) {
    case Then::HideLeavingClearAlert:
        if (HUDHappinessAlert* alert = m_happinessAlert.Get()) {
            alert->ClearTouched();
        }
        Overlay(kCitizenLeaving, false, motion);
        break;
    case Then::HideLeaving:
        Overlay(kCitizenLeaving, false, motion);
        break;
    case Then::LeavingThenExpress:
        LeavingCheck();
        ExpressCheck();
        break;
    case Then::Express:
        ExpressCheck();
        break;
    case Then::Nothing:
        break;
    }
}

// Works through the same pieces as SetHUDMode with everything switched off, and hides the express
// delivery overlay as well. It leaves m_hudMode untouched, because ShowDefaultHud needs that
// number to restore the HUD.
void HUDManager::HideAll(bool instant) {
    m_hidden = true;
    const Motion motion = instant ? Motion::Instant : Motion::Animated;
    SetObject(m_loading, false);
    ApplyTopCounters(false, motion);
    Overlay(kButtonShop, false, motion);
    Overlay(kButtonGoal, false, motion);
    Overlay(kDeliveries, false, motion);
    Overlay(kNextCitizen, false, motion);
    SetResourceSwitches(HudResources::All);
    ApplyResourceBars(HudResources::None, motion);
    Overlay(kCitizenLeaving, false, motion);
    Overlay(kExpressDelivery, false, motion);
}

void HUDManager::ShowDefaultHud() {
    m_hidden = false;
    SetHUDMode(m_hudMode, false);
}

bool HUDManager::IsLoadingIndicatorShown() const {
    const platform::GameObject* loading = m_loading.Get();
    // The object's own active state wins, as HideAll switches it off without changing the mode.
    // The mode answers only when no loading object is set.
    return loading != nullptr ? loading->ActiveSelf() : m_hudMode == kModeLoading;
}

// Takes effect at once in whatever mode is active. The stored flag matters later, when mode 1 is
// applied and asks for it.
void HUDManager::EnableGoalButton(bool enabled, Motion motion) {
    Overlay(kButtonGoal, enabled, motion);
    m_goalButtonEnabled = enabled;
}

void HUDManager::CurrencyChanged(CurrencyType currency, bool instant) {
    // Without a Currency instance the balance counts as 0, so the counter moves to 0 instead of
    // keeping its old figure. Currencies other than coins and gems change nothing here.
    const int balance = Currency::Instance != nullptr ? Currency::Instance->Balance(currency) : 0;
    if (currency == CurrencyType::Coins) {
        SetCoins(balance, instant);
    } else if (currency == CurrencyType::Gems) {
        SetGems(balance, instant);
    }
}

void HUDManager::SetCoins(int amount, bool instant) {
    m_hudNumberCoins.ChangeTo(amount, instant);
    // Awake finds no widget if the coins text was not set yet, so the search is repeated here
    // until one turns up, and the result is kept for later calls.
    if (!m_uiCoins) {
        m_uiCoins = FindCoinWidget();
    }
    if (UICoins* coins = m_uiCoins.Get()) {
        coins->AddCoins();
    }
}

void HUDManager::SetGems(int amount, bool instant) {
    m_hudNumberGems.ChangeTo(amount, instant);
}

int HUDManager::OverallHappinessPercent() const {
    // Happiness is a fraction that may exceed 1, so 1.2 gives 120. Halves go to the even
    // neighbour: 0.125 gives 12 and 0.375 gives 38.
    return static_cast<int>(std::nearbyint(m_overallHappiness * 100.0f));
}

platform::Transform* HUDManager::ResourceTarget(ResourceType type) const {
    switch (type) {
    case ResourceType::Power:
        return m_powerTarget.Get();
    case ResourceType::Food:
        return m_foodTarget.Get();
    case ResourceType::Roads:
        return m_roadsTarget.Get();
    default:
        return nullptr;
    }
}

platform::Transform* HUDManager::ShopButtonTarget() const {
    const platform::GameObject* shop = m_hudButtonShop.Get();
    return shop != nullptr ? shop->GetTransform() : nullptr;
}

// Callers must expect null: a reference may be unset, the next-citizen panel may be absent, and a
// value outside the enum falls through to the last line.
platform::Transform* HUDManager::GetRewardTarget(RewardTarget kind) const {
    switch (kind) {
    case RewardTarget::Coins:
        return CoinsTarget();
    case RewardTarget::Gems:
        return GemsTarget();
    case RewardTarget::Power:
        return ResourceTarget(ResourceType::Power);
    case RewardTarget::Food:
        return ResourceTarget(ResourceType::Food);
    case RewardTarget::Roads:
        return ResourceTarget(ResourceType::Roads);
    case RewardTarget::Trucks:
        return TrucksTarget();
    // Both kinds of card have no counter of their own in the HUD and share the shop button.
    case RewardTarget::ExpansionCards:
    case RewardTarget::Cards:
        return ShopButtonTarget();
    case RewardTarget::Attraction:
        return HUDNextCitizen::Instance != nullptr ? HUDNextCitizen::Instance->GetIconTransform() : nullptr;
    }
    return nullptr;
}

void HUDManager::Update() {
    m_hudNumberCoins.Update();
    m_hudNumberGems.Update();
    UpdateHappiness();
}

void HUDManager::UpdateHappiness() {
    const float previous = m_overallHappiness;
    // Has to be read before m_overallHappiness is overwritten, because the percentage is computed
    // from that field.
    const int previousPercent = OverallHappinessPercent();
    const float happiness =
        Map::Instance != nullptr ? Map::Instance->CalculateOverallVehicleHappiness() : 0.0f;
    // A NaN from an empty city would stick in the comparison below and turn into an undefined integer. Kept
    // above 1: citizens whose favourites stand in the city are happier than content.
    m_overallHappiness = std::isfinite(happiness) ? std::max(happiness, 0.0f) : 0.0f;
    // Compares raw values of two successive frames, not percentages. A rise from 0.501 to 0.502
    // sets it though the text stays at 50%, and a frame without change clears it.
    m_happinessIncreasing = previous < m_overallHappiness;
    const int percent = OverallHappinessPercent();
    if (percent == previousPercent) {
        return;
    }
    if (platform::Text* text = m_hudHappinessText.Get()) {
        text->SetText(std::to_string(percent) + "%");
    }
    if (HUDHappinessAlert* alert = m_happinessAlert.Get()) {
        // The fill uses the rounded percentage so that it agrees with the text: 0.734 shows as 73%
        // and fills 0.73.
        alert->UpdateFill(static_cast<float>(percent) / 100.0f);
    }
}

// Without a UIController the request is dropped and not remembered, so the mode must be applied
// again once the controller exists.
void HUDManager::Overlay(std::string_view name, bool show, Motion motion) const {
    UIController* controller = UIController::Instance;
    if (controller == nullptr) {
        return;
    }
    const bool instant = motion == Motion::Instant;
    if (show) {
        controller->ShowOverlay(name, instant);
    } else {
        controller->HideOverlay(name, instant);
    }
}

void HUDManager::SetObject(const platform::Ref<platform::GameObject>& object, bool active) const {
    if (platform::GameObject* target = object.Get()) {
        target->SetActive(active);
    }
}

// Writes all three switches every time, so none survives from the previous mode. With Roads alone
// hidden, as in mode 6, HidePower and HideFood become false and HideRoads true.
void HUDManager::SetResourceSwitches(HudResources hidden) const {
    if (Resource* resource = Resource::Instance) {
        resource->HidePower = HasFlag(hidden, HudResources::Power);
        resource->HideFood = HasFlag(hidden, HudResources::Food);
        resource->HideRoads = HasFlag(hidden, HudResources::Roads);
    }
}

void HUDManager::ApplyTopCounters(bool show, Motion motion) const {
    Overlay(kCoins, show, motion);
    Overlay(kGems, show, motion);
    // The debug button is a plain object rather than a named overlay, so it switches at once and
    // ignores the motion.
    SetObject(m_hudDebugButton, show);
    Overlay(kHappiness, show, motion);
    Overlay(kVehicleCount, show, motion);
}

void HUDManager::ApplyResourceBars(HudResources shown, Motion motion) const {
    Overlay(kLevelPower, HasFlag(shown, HudResources::Power), motion);
    Overlay(kLevelFood, HasFlag(shown, HudResources::Food), motion);
    // The Roads resource is drawn by the overlay named LevelCarParts; the two names belong
    // together.
    Overlay(kLevelCarParts, HasFlag(shown, HudResources::Roads), motion);
}

void HUDManager::LeavingCheck() const {
    if (HUDCitizenLeaving* leaving = HUDCitizenLeaving::Instance) {
        leaving->CheckResume();
    }
}

void HUDManager::ExpressCheck() const {
    if (HUDExpressDelivery* express = HUDExpressDelivery::Instance) {
        express->CheckResume();
    }
}

UICoins* HUDManager::FindCoinWidget() const {
    const platform::Text* text = m_hudCoinsText.Get();
    // The widget is looked up from the coins text through its parents, so the text must stay
    // inside the widget's hierarchy.
    return text != nullptr ? text->GetComponentInParent<UICoins>() : nullptr;
}

void HUDManager::ShowDeliveryTruckAsk(EntityType truckType, Vehicle* truck, int slot) {
    DialogDeliveryTruckAsk::Show(truckType, truck, slot);
}

void HUDManager::ShowRevealCards(EntityType truckType, Vehicle* truck) {
    DialogRevealCards::Show(truckType, truck);
}

void HUDManager::PlayNewTruckAnimation() {
    if (HUDDeliveries* deliveries = HUDDeliveries::Instance) {
        deliveries->PlayNewTruckAnimation();
    }
}

// Only stores the number on the hand. If the scene has no hand, the request is lost and has to be
// made again.
void HUDManager::SetHelpingHandMode(int mode) {
    if (HUDHelpingHand::Instance != nullptr) {
        HUDHelpingHand::Instance->Mode = mode;
    }
}

void HUDManager::ShowFingerDrag() {
    UIFingerDrag::Show();
}

void HUDManager::HideFingerDrag() {
    UIFingerDrag::Hide();
}
