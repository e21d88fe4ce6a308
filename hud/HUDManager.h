#pragma once

#include "buildings/ResourceType.h"
#include "core/Motion.h"
#include "hud/HUDNumber.h"
#include "hud/RewardTargets.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "progression/GoalHudPort.h"
#include "progression/HudPort.h"
#include "vehicles/DeliveryViewPort.h"

#include <cstdint>
#include <string_view>

namespace platform {
class GameObject;
class Image;
class Text;
class Transform;
} // namespace platform
class HUDHappinessAlert;
class UICoins;

// The three resources a HUD mode switches (alerts and level bars); flags, combined with |.
enum class HudResources : uint8_t { None = 0, Power = 1, Food = 2, Roads = 4, All = 7 };

constexpr HudResources operator|(HudResources a, HudResources b) {
    return static_cast<HudResources>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

constexpr bool HasFlag(HudResources set, HudResources flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) != 0;
}

// The HUD modes: which overlays of the HUD show. Mode 0 hides the whole HUD, -1 hides it and shows the
// loading indicator, 99 (and any mode without a row of its own) shows all of it. Owns the animated coin
// and gem counters and the city's overall happiness. A scene singleton.
class HUDManager : public platform::SceneSingleton<HUDManager, platform::Component, HudPort, RewardTargets,
                                                   DeliveryViewPort, GoalHudPort> {
public:
    static constexpr int ModeShowAll = 99;
    static constexpr int ModeHideAll = 0;
    static constexpr int kModeHidden = ModeHideAll;
    static constexpr int kModeLoading = -1;

    static constexpr std::string_view kCoins = "Coins";
    static constexpr std::string_view kGems = "Gems";
    static constexpr std::string_view kHappiness = "Happiness";
    static constexpr std::string_view kVehicleCount = "VehicleCount";
    static constexpr std::string_view kButtonShop = "ButtonShop";
    static constexpr std::string_view kButtonGoal = "ButtonGoal";
    static constexpr std::string_view kDeliveries = "HUDDeliveries";
    static constexpr std::string_view kNextCitizen = "HUDNextCitizen";
    static constexpr std::string_view kLevelPower = "LevelPower";
    static constexpr std::string_view kLevelFood = "LevelFood";
    static constexpr std::string_view kLevelCarParts = "LevelCarParts";
    static constexpr std::string_view kCitizenLeaving = "CitizenLeaving";
    static constexpr std::string_view kExpressDelivery = "HUDExpressDelivery";

    // Editor references: set them before the object is first activated (the counters bind on waking).
    platform::Ref<platform::GameObject> m_loading;
    platform::Ref<platform::Text> m_hudCoinsText;
    platform::Ref<platform::Text> m_hudGemsText;
    platform::Ref<platform::GameObject> m_hudDebugButton;
    platform::Ref<platform::GameObject> m_hudHappiness;
    platform::Ref<platform::Text> m_hudHappinessText;
    // Sizes the happiness meter's fill with the text (percentage / 100).
    platform::Ref<HUDHappinessAlert> m_happinessAlert;
    platform::Ref<platform::GameObject> m_hudVehicleCount;
    platform::Ref<platform::GameObject> m_hudButtonShop;
    platform::Ref<platform::GameObject> m_hudButtonRoad;
    platform::Ref<platform::GameObject> m_hudButtonGizmo;
    platform::Color m_textNormalColor = platform::Color::White();
    platform::Color m_textWarningColor{0.86f, 0.04f, 0.24f, 1.0f};

    // Where flying reward icons land: the icons of the counters, bars and buttons.
    platform::Ref<platform::Transform> m_coinsTarget;
    platform::Ref<platform::Transform> m_gemsTarget;
    platform::Ref<platform::Transform> m_powerTarget;
    platform::Ref<platform::Transform> m_foodTarget;
    platform::Ref<platform::Transform> m_roadsTarget;
    platform::Ref<platform::Transform> m_trucksTarget;

    // Logs "HUDMode=<mode>" (with " (instant)") and applies the mode's row.
    void SetHUDMode(int mode, bool instant) override;
    int HUDMode() const { return m_hudMode; }
    // Hides every piece; the mode is kept.
    void HideAll(bool instant = false);
    void ShowDefaultHud();
    // Cleared by the placement HUD when it closes, before it re-applies the mode.
    void ClearHidden() { m_hidden = false; }
    bool IsHidden() const { return m_hidden; }
    bool HudShowingAll() const { return m_hudMode == ModeShowAll && !m_hidden; }
    bool IsLoadingIndicatorShown() const;
    void EnableGoalButton(bool enabled, Motion motion) override;
    bool IsGoalButtonEnabled() const { return m_goalButtonEnabled; }
    // Clamped to 0..999999; animated unless instant.
    // Reads the balance from Currency.
    void CurrencyChanged(CurrencyType currency, bool instant) override;
    void SetCoins(int amount, bool instant);
    void SetGems(int amount, bool instant);
    // The totals the counters move to.
    int ShownCoins() const { return static_cast<int>(m_hudNumberCoins.Target()); }
    int ShownGems() const { return static_cast<int>(m_hudNumberGems.Target()); }
    const HUDNumber& CoinsNumber() const { return m_hudNumberCoins; }
    const HUDNumber& GemsNumber() const { return m_hudNumberGems; }
    void EnableHUDTimeOfDay(bool enabled) { (void)enabled; }

    float OverallHappiness() const { return m_overallHappiness; }
    // Rounded to the nearest integer, halves to even.
    int OverallHappinessPercent() const;
    bool HappinessIncreasing() const { return m_happinessIncreasing; }

    // HUD targets of the reward fly-in; null while the HUD has none.
    platform::Transform* CoinsTarget() const { return m_coinsTarget.Get(); }
    platform::Transform* GemsTarget() const { return m_gemsTarget.Get(); }
    // Null for a type without a bar.
    platform::Transform* ResourceTarget(ResourceType type) const;
    platform::Transform* TrucksTarget() const { return m_trucksTarget.Get(); }
    platform::Transform* ShopButtonTarget() const;
    // Where each kind of reward flies: its counter, bar or button.
    platform::Transform* GetRewardTarget(RewardTarget kind) const override;
    // The order dialog of a waiting truck, or the countdown of the next automatic one.
    void ShowDeliveryTruckAsk(EntityType truckType, Vehicle* truck, int slot) override;
    // A truck's cards: credited at once until the dealt reveal is built.
    void ShowRevealCards(EntityType truckType, Vehicle* truck) override;
    // A truck was put into a free slot: the deliveries button pops its truck.
    void PlayNewTruckAnimation() override;
    // The tasks' pointing hand and finger-drag hint.
    void SetHelpingHandMode(int mode) override;
    void ShowFingerDrag() override;
    void HideFingerDrag() override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Overlay(std::string_view name, bool show, Motion motion) const;
    void SetObject(const platform::Ref<platform::GameObject>& object, bool active) const;
    void SetResourceSwitches(HudResources hidden) const;
    void ApplyTopCounters(bool show, Motion motion) const;
    void ApplyResourceBars(HudResources shown, Motion motion) const;
    void LeavingCheck() const;
    void ExpressCheck() const;
    UICoins* FindCoinWidget() const;
    void UpdateHappiness();

    int m_hudMode = 0;
    HUDNumber m_hudNumberCoins;
    HUDNumber m_hudNumberGems;
    bool m_goalButtonEnabled = false;
    bool m_hidden = false;
    platform::Ref<UICoins> m_uiCoins;
    float m_overallHappiness = 0.0f;
    bool m_happinessIncreasing = false;
};
