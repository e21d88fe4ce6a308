/*
 * Covers a building's supercharge and its contact with the BuildingFunction components on its
 * model. Triggering a supercharge raises the risk of failure and StepSupercharge lets it fall
 * again frame by frame, both within limits from the shared settings. On completion, success fills
 * the production and failure can start a fire. The notify methods pass building events to the
 * functions on the current model, while the info methods supply the status dialog's extra row.
 */
#include "buildings/Building.h"
#include "buildings/BuildingFunction.h"
#include "buildings/BuildingLevel.h"
#include "buildings/Resource.h"
#include "buildings/SuperchargeResultPort.h"
#include "platform/scene/ComponentLookup.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Time.h"
#include "platform/text/EnumNames.h"
#include "progression/GoalManager.h"
#include "services/Analytics.h"
#include "vehicles/DisasterManager.h"

#include <algorithm>
#include <vector>

namespace {

const Resource::SuperchargeSettings& Settings() {
    // A function-local static outlives the call, so the returned reference stays valid when there
    // is no Resource instance.
    static const Resource::SuperchargeSettings defaults;
    return Resource::Instance != nullptr ? Resource::Instance->m_superchargeSettings : defaults;
}

// An upgrade replaces the model within a frame, so the old model's functions linger until the flush.
std::vector<BuildingFunction*> LiveFunctions(const platform::GameObject& root) {
    std::vector<BuildingFunction*> functions = root.GetComponentsInChildren<BuildingFunction>(true);
    // Functions on an object being destroyed are dropped, so the replaced model does not receive
    // events along with the new one. The result is a separate list, so callbacks do not change
    // what the notify loops walk over.
    std::erase_if(functions,
                  [](const BuildingFunction* function) { return function->GetGameObject()->IsDestroying(); });
    return functions;
}

void QueueFeedback(const std::string& message, bool success, float seconds) {
    SuperchargeResultPort::Get().QueueSuperchargeFeedback(message, success, seconds);
}

// The template is built under an inactive holder, so none of its components wake up while it is read.
std::string FirstFunctionValueOf(const std::string& templateName) {
    if (templateName.empty() || !platform::TemplateLibrary::Has(templateName)) {
        return {};
    }
    platform::GameObject* holder = platform::GameObject::Create("InfoTemplateProbe");
    holder->SetActive(false);
    std::string value;
    if (platform::GameObject* copy = platform::Instantiate(templateName, holder->GetTransform())) {
        // The search has to include inactive objects, because everything under the holder is
        // inactive.
        if (const BuildingFunction* function = copy->GetComponentInChildren<BuildingFunction>(true)) {
            value = function->m_upgradeInfo1Value;
        }
    }
    // The copy is the holder's child and goes with it. The value was copied into a string
    // beforehand, so it outlasts the component, and immediate destruction leaves no probe object
    // in the scene.
    platform::DestroyImmediate(holder);
    return value;
}

} // namespace

void Building::OnSuperchargeTriggered() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->SuperchargeStart(platform::EnumToString(m_entityType));
    }
    const Resource::SuperchargeSettings& settings = Settings();
    // Each trigger adds to the risk that has not yet decayed, so quick repeats build up. With a
    // jump of 0.2 and a maximum of 0.9, a risk of 0.8 becomes 0.9, not 1.0.
    SuperchargeRiskOfFailure =
        std::min(SuperchargeRiskOfFailure + settings.RiskOfFailureJumpAmount, settings.RiskOfFailureMax);
}

void Building::OnSuperchargeComplete(bool success) {
    platform::Log::Info(success ? "Supercharge success!" : "Supercharge failed!");
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->SuperchargeEnd(platform::EnumToString(m_entityType), success);
    }
    // The result is shown and the goals are told for both outcomes, before the failure branch
    // returns.
    SuperchargeResultPort::Get().ShowSuperchargeResult(this, success);
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnSuperchargeFinished(this);
    }
    if (!success) {
        QueueFeedback(m_superchargeFailedText, false, m_superchargeFeedbackTime);
        if (DisasterManager::Instance != nullptr) {
            DisasterManager::Instance->SetOnFire(this);
        }
        // Leaving here keeps a failed supercharge from filling coins or resources.
        return;
    }
    const Resource::SuperchargeSettings& settings = Settings();
    if (m_buildingLevel != nullptr && m_buildingLevel->m_coinSupply.m_productionCapacity > 0) {
        // The amount is set, not added: a capacity of 100 with a multiplier of 2 gives 200,
        // whatever had built up before. The ready flag is set along with it, so it can be
        // collected at once.
        m_coinProduction = static_cast<float>(m_buildingLevel->m_coinSupply.m_productionCapacity) *
                           settings.CapacityMultiplierCoins;
        m_isReadyToCollectCoins = true;
    }
    // Checked apart from the coins, so a level that supplies both gets both.
    if (m_buildingLevel != nullptr && m_buildingLevel->m_resourceSupply.m_productionCapacity > 0) {
        m_resourceProduction = static_cast<float>(m_buildingLevel->m_resourceSupply.m_productionCapacity) *
                               settings.CapacityMultiplierResources;
        m_isReadyToCollectResources = true;
    }
    QueueFeedback(m_superchargeSuccessText, true, m_superchargeFeedbackTime);
}

std::string Building::GetInfo1Title() const {
    const BuildingFunction* function = GetGameObject()->GetComponentInChildren<BuildingFunction>(true);
    return function != nullptr ? function->m_upgradeInfo1Title : std::string();
}

std::string Building::GetUpgradeInfo1Value() const {
    // Without a next level there is nothing to compare with, and the value is empty.
    if (m_buildingLevelNext == nullptr) {
        return {};
    }
    const BuildingLevel::Variant* look = m_buildingLevelNext->GetVariant(0);
    // The next level's model is not in the scene yet, so the value is read from the template of
    // its first look.
    return look != nullptr ? FirstFunctionValueOf(look->m_buildingPrefab) : std::string();
}

void Building::StepSupercharge() {
    // The stretch height is refreshed on each step, even when the risk has nothing left to decay.
    m_model.StretchHeight = m_supercharge.Tick();
    const Resource::SuperchargeSettings& settings = Settings();
    if (SuperchargeRiskOfFailure > settings.RiskOfFailureMin) {
        // Scaling by the frame time makes the decay independent of the frame rate, and the max
        // stops a long frame from taking the risk below its minimum.
        SuperchargeRiskOfFailure =
            std::max(SuperchargeRiskOfFailure - settings.RiskOfFailureDecayRate * platform::Time::DeltaTime(),
                     settings.RiskOfFailureMin);
    }
}

void Building::NotifyFunctionsInit() {
    for (BuildingFunction* function : LiveFunctions(*GetGameObject())) {
        function->OnInit(m_level);
    }
}

void Building::NotifyFunctionsLanded(bool landed) {
    for (BuildingFunction* function : LiveFunctions(*GetGameObject())) {
        function->SetLanded(landed);
    }
}

void Building::NotifyFunctionsSelected(bool selected) {
    // The list is gathered anew for each event, so functions of a model swapped in since the last
    // one are included.
    for (BuildingFunction* function : LiveFunctions(*GetGameObject())) {
        if (selected) {
            function->OnSelected();
        } else {
            function->OnDeselected();
        }
    }
}

void Building::NotifyFunctionsUpgrade(int level) {
    for (BuildingFunction* function : LiveFunctions(*GetGameObject())) {
        function->OnUpgrade(level);
    }
}
