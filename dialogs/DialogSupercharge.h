#pragma once

#include "buildings/Building.h"
#include "buildings/Resource.h"
#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <string>

class BuildingLevel;

namespace platform {
class GameObject;
class Image;
class Text;
} // namespace platform

// Confirms a supercharge of the building whose status dialog was open: shows what it yields and the risk
// of failure, and starts it on confirmation. Every closing removes the building's outline and deselects it.
class DialogSupercharge : public platform::SceneSingleton<DialogSupercharge, UIMenu> {
public:
    static constexpr float kDuration = 4.0f;
    static constexpr float kStretchHeightAtStart = 0.2f;
    static constexpr float kStretchHeightAtEnd = 0.5f;
    static constexpr float kStretchRateAtStart = 0.7f;
    static constexpr float kStretchRateAtEnd = 3.3f;
    // The risk text is blank for this share of every second.
    static constexpr float kBlinkOffFraction = 0.2f;

    struct Rewards {
        int Resources = 0;
        int Coins = 0;
    };

    // Set by the content (the editor's fields).
    platform::Ref<platform::Text> m_rewardTitle;
    platform::Ref<platform::GameObject> m_reward1Root;
    platform::Ref<platform::Image> m_reward1Icon;
    platform::Ref<platform::Text> m_reward1Qty;
    platform::Ref<platform::GameObject> m_reward2Root;
    platform::Ref<platform::Image> m_reward2Icon;
    platform::Ref<platform::Text> m_reward2Qty;
    platform::Ref<platform::Text> m_riskOfFailureText;

    void OnButtonConfirm();
    void OnButtonCancel();
    // The background tap's close, kept for callers that close without the cancel sound.
    void OnButtonClose();

    Building* GetBuilding() const { return m_building.Get(); }

    // Each store's capacity times its multiplier, truncated; 0 where the level has no capacity.
    static Rewards ComputeRewards(const BuildingLevel& level, const Resource::SuperchargeSettings& settings);
    // 0 in the tutorial; otherwise the risk rounded half to even and clamped to 0..100.
    static int RiskPercent(float riskOfFailure, bool tutorial);
    // Overwrites the first three characters of the four-character risk text with the right-aligned percent.
    static void WritePercent(std::string& riskText, int percent);

protected:
    void OnShowUiElement() override;
    void OnHideUiElement() override;
    void Update() override;

private:
    void InitDialog();
    void UpdateDialog();
    void Close();

    platform::Ref<Building> m_building;
    std::string m_riskText;
    int m_lastPercent = -1;
};
