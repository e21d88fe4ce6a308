/*
 * Runs the supercharge confirmation from opening to closing. Showing it picks the building and
 * calls InitDialog, which writes the reward lines and resets the cached percent; UpdateDialog then
 * refreshes and blinks the risk text while the dialog is in use. The buttons only trigger the
 * supercharge or play a sound before asking UIController to close, and the building is released in
 * OnHideUiElement. That method, not the buttons, therefore holds the cleanup.
 */
#include "dialogs/DialogSupercharge.h"

#include "buildings/BuildingLevel.h"
#include "buildings/BuildingPlacement.h"
#include "core/AudioManager.h"
#include "dialogs/DialogBuildingStatus.h"
#include "hud/UIController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"
#include "services/Analytics.h"

#include <algorithm>
#include <cmath>

namespace {

// The economy's live settings; the content defaults when the scene has no economy.
const Resource::SuperchargeSettings& SuperchargeSettings() {
    // Static because the function returns a reference, which must outlive the call.
    static const Resource::SuperchargeSettings defaults;
    return Resource::Instance != nullptr ? Resource::Instance->m_superchargeSettings : defaults;
}

// The cast drops the fraction: 7 times 1.5 is 10.5 and gives 10. A result of 0 is what makes
// InitDialog leave out a reward.
int Multiplied(int capacity, float multiplier) {
    return capacity > 0 ? static_cast<int>(static_cast<float>(capacity) * multiplier) : 0;
}

bool IsTutorial() {
    return GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
}

void SetLine(const platform::Ref<platform::Image>& icon, const platform::Ref<platform::Text>& qty,
             const platform::SpritePtr& sprite, int amount) {
    if (icon) {
        icon->SetSprite(sprite);
    }
    if (qty) {
        qty->SetText("x" + std::to_string(amount));
    }
}

// Null when the economy or the building's data is absent; SetLine then hands the null sprite to
// the image.
platform::SpritePtr ResourceIcon(const Building& building) {
    if (Resource::Instance == nullptr || building.m_buildingData == nullptr) {
        return nullptr;
    }
    return Resource::Instance->GetIcon(building.m_buildingData->m_resourceType);
}

} // namespace

DialogSupercharge::Rewards DialogSupercharge::ComputeRewards(const BuildingLevel& level,
                                                             const Resource::SuperchargeSettings& settings) {
    return {Multiplied(level.m_resourceSupply.m_productionCapacity, settings.CapacityMultiplierResources),
            Multiplied(level.m_coinSupply.m_productionCapacity, settings.CapacityMultiplierCoins)};
}

int DialogSupercharge::RiskPercent(float riskOfFailure, bool tutorial) {
    // Written as a negated comparison so that NaN also ends up as 0. Under the default rounding
    // mode 2.5 becomes 2 and 3.5 becomes 4.
    if (tutorial || !(riskOfFailure > 0.0f)) {
        return 0;
    }
    // Clamped before rounding, so a huge value never overflows the conversion.
    return static_cast<int>(std::nearbyint(std::min(riskOfFailure, 100.0f)));
}

void DialogSupercharge::WritePercent(std::string& riskText, int percent) {
    // The clamp keeps the tens figure to a single character. The number is right-aligned with
    // spaces: 7 gives two spaces and "7%", 42 gives one space and "42%", 100 fills all the places.
    percent = std::clamp(percent, 0, 100);
    riskText.resize(4, '%');
    riskText[0] = percent >= 100 ? '1' : ' ';
    riskText[1] = percent >= 100 ? '0' : (percent >= 10 ? static_cast<char>('0' + percent / 10) : ' ');
    riskText[2] = static_cast<char>('0' + percent % 10);
    riskText[3] = '%';
}

void DialogSupercharge::OnShowUiElement() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("supercharge");
    }
    // The placement's selected building comes first; the status dialog's building is used only if
    // there is none. Both may be missing, and the dialog then opens with a null building.
    Building* building = BuildingPlacement::Instance != nullptr
                             ? BuildingPlacement::Instance->SelectedBuildingForStatus()
                             : nullptr;
    if (building == nullptr && DialogBuildingStatus::Instance != nullptr) {
        building = DialogBuildingStatus::Instance->GetBuilding();
    }
    m_building = building;
    InitDialog();
}

void DialogSupercharge::OnHideUiElement() {
    // The reference may be empty by now, in which case there is nothing to deselect.
    if (Building* building = m_building.Get()) {
        building->Model().OutlineIndex = BuildingModel::OutlineIndexNone;
        building->OnDeselected();
    }
    m_building = nullptr;
}

void DialogSupercharge::InitDialog() {
    const Building* building = m_building.Get();
    const Rewards rewards = building != nullptr && building->m_buildingLevel != nullptr
                                ? ComputeRewards(*building->m_buildingLevel, SuperchargeSettings())
                                : Rewards{};
    // The second line appears only if both amounts are positive. A single reward always uses the
    // first line, whichever kind it is.
    const bool both = rewards.Resources > 0 && rewards.Coins > 0;
    if (m_rewardTitle) {
        m_rewardTitle->SetText(both ? "Rewards:" : "Reward:");
    }
    if (m_reward1Root) {
        m_reward1Root->SetActive(true);
    }
    if (m_reward2Root) {
        m_reward2Root->SetActive(both);
    }
    const platform::SpritePtr coinIcon = Currency::GetIcon(CurrencyType::Coins);
    if (rewards.Resources > 0) {
        SetLine(m_reward1Icon, m_reward1Qty, building != nullptr ? ResourceIcon(*building) : nullptr,
                rewards.Resources);
    } else {
        // Also reached when both amounts are 0, so the line then reads as "x0" coins.
        SetLine(m_reward1Icon, m_reward1Qty, coinIcon, rewards.Coins);
    }
    if (both) {
        SetLine(m_reward2Icon, m_reward2Qty, coinIcon, rewards.Coins);
    }
    m_riskText = "PPP%";
    // RiskPercent never returns -1, so the UpdateDialog call below is sure to replace the
    // placeholder text.
    m_lastPercent = -1;
    UpdateDialog();
}

void DialogSupercharge::UpdateDialog() {
    const Building* building = m_building.Get();
    const int percent =
        RiskPercent(building != nullptr ? building->SuperchargeRiskOfFailure : 0.0f, IsTutorial());
    // The string is rebuilt only when the whole percent changes; the blink below must still run on
    // every call.
    if (percent != m_lastPercent) {
        WritePercent(m_riskText, percent);
        if (m_riskOfFailureText) {
            m_riskOfFailureText->SetText(m_riskText);
        }
        m_lastPercent = percent;
    }
    if (m_riskOfFailureText) {
        // Uses the fraction of the current second: at 7.1 the text is off, at 7.5 it is on.
        m_riskOfFailureText->SetEnabled(std::fmod(platform::Time::ScaledTime(), 1.0f) > kBlinkOffFraction);
    }
}

void DialogSupercharge::Update() {
    if (IsInUse()) {
        UpdateDialog();
    }
}

void DialogSupercharge::OnButtonConfirm() {
    // Without a building nothing is triggered, but the sounds still play and the dialog still
    // closes.
    if (Building* building = m_building.Get()) {
        building->Supercharge().Trigger(kDuration, kStretchHeightAtStart, kStretchHeightAtEnd,
                                        kStretchRateAtStart, kStretchRateAtEnd);
    }
    AudioManager::SoundPlay(AudioType::ClickButton);
    AudioManager::SoundPlay(AudioType::SuperCharge);
    Close();
}

void DialogSupercharge::OnButtonCancel() {
    AudioManager::SoundPlay(AudioType::ClickExit);
    Close();
}

void DialogSupercharge::OnButtonClose() {
    Close();
}

void DialogSupercharge::Close() {
    if (UIController::Instance != nullptr) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}
