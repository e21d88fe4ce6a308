/*
 * Runs the page of a building's status dialog where the player picks one of its looks.
 * SetupVariants builds a strip with one button per look, and ChangeVariant puts a picked look on
 * the building at once, as a preview. The selected button records what is previewed, while
 * m_defaultVariant holds the look to return to. Accepting moves m_defaultVariant to the preview;
 * cancelling or closing puts the building back to it. While m_firstLand is set, the choice is free
 * and the previewed look is kept on closing.
 */
#include "core/AudioManager.h"
#include "core/Session.h"
#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/UIVariantButton.h"
#include "hud/HUDAssistant.h"
#include "hud/UIController.h"
#include "hud/UIMessage.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"

#include <algorithm>

namespace {

// An unset or already destroyed reference is skipped, so callers need no check of their own.
void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* live = object.Get()) {
        live->SetActive(active);
    }
}

void SetHeight(const platform::Ref<platform::RectTransform>& rect, float height) {
    if (platform::RectTransform* live = rect.Get()) {
        live->SetSizeWithCurrentAnchors(platform::RectAxis::Vertical, height);
    }
}

// Without a goal manager this reads as no tutorial, so prices apply.
bool IsTutorial() {
    return GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
}

} // namespace

void DialogBuildingStatus::VariantButtonPressed() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    if (!IsBusy()) {
        ChangeMode(Mode::Variants);
    }
}

// The way into the strip is offered only with more than one look to choose from; missing building
// data hides it.
void DialogBuildingStatus::SetupVariantButton() {
    const Building* building = m_building.Get();
    const bool several = building != nullptr && building->m_buildingData != nullptr &&
                         building->m_buildingData->m_numberOfVariants > 1;
    SetActive(m_variantOption, several);
}

void DialogBuildingStatus::SetupVariants() {
    Building* building = m_building.Get();
    if (building == nullptr || building->m_buildingData == nullptr || building->m_buildingLevel == nullptr) {
        return;
    }
    // Shown again while open (a first landing right after another): the strip is built anew, not extended.
    ClearVariants();
    const float scrollHeight = m_firstLand ? m_variantsScrollHeightNoCost : m_variantsScrollHeightCost;
    // First landings use the lower-cost-free layout: each height comes in a NoCost and a Cost
    // version, chosen by m_firstLand like the button template below.
    SetHeight(m_variantDialogRoot, m_firstLand ? m_variantsHeightNoCost : m_variantsHeightCost);
    SetHeight(m_variantContainerRoot, scrollHeight);
    SetHeight(m_variantMaskRoot, scrollHeight + 5.0f);
    const std::string& buttonTemplate = m_firstLand ? m_variantNoCostPrefab : m_variantCostPrefab;
    SetupVariantButton();
    // Taken before a button can be pressed, so it is the look the building had when the page was
    // set up. Cancelling and closing both go back to it.
    m_defaultVariant = building->m_variant;
    SetActive(m_acceptVariantButton, m_firstLand);
    SetActive(m_cancelVariantButton, !m_firstLand);
    const int count = building->m_buildingData->m_numberOfVariants;
    platform::RectTransform* strip = m_variantContent.Get();
    // A building with a single look still gets its heights and its accept and cancel buttons set,
    // but no strip.
    if (count < 2 || strip == nullptr) {
        return;
    }
    // Free looks show no price: on a first landing and in the tutorial.
    const bool tutorial = IsTutorial();
    float buttonWidth = 0.0f;
    for (int index = 0; index < count; ++index) {
        platform::GameObject* object = platform::Instantiate(buttonTemplate, strip->GetTransform());
        auto* button = object != nullptr ? object->GetComponent<UIVariantButton>() : nullptr;
        if (button == nullptr) {
            platform::Log::Error("variant button template has no UIVariantButton: " + buttonTemplate);
            if (object != nullptr) {
                platform::DestroyImmediate(object);
            }
            return;
        }
        button->Setup(*building->m_buildingLevel, index, this);
        button->SetSelected(index == building->m_variant);
        // Buttons are appended in index order, so a button's place in m_variants is its variant
        // number. ChangeVariant and PreviewedVariant both rely on this.
        m_variants.emplace_back(button);
        // The look the building already has shows no price, since there is nothing to buy.
        if (platform::GameObject* cost = button->m_costObject.Get()) {
            cost->SetActive(index != building->m_variant && !m_firstLand && !tutorial);
        }
        if (tutorial) {
            button->ChangeCost(0);
        }
        if (const auto* rect = object->GetComponent<platform::RectTransform>()) {
            buttonWidth = rect->Width();
        }
    }
    const auto* layout = strip->GetComponent<platform::HorizontalLayoutGroup>();
    const float spacing = layout != nullptr ? layout->Spacing() : m_variantSpacing;
    // One spacing is counted per button, not per gap: 4 buttons of width 100 with spacing 10 give
    // 4 * 110 = 440. All buttons come from one template, so the last measured width stands for
    // each of them.
    strip->SetSizeWithCurrentAnchors(platform::RectAxis::Horizontal,
                                     static_cast<float>(count) * (buttonWidth + spacing));
}

// Previews a look without charging for it. A button that is not in the current strip is ignored,
// as it has no index to apply.
void DialogBuildingStatus::ChangeVariant(UIVariantButton* variant) {
    Building* building = m_building.Get();
    const auto found = std::find_if(
        m_variants.begin(), m_variants.end(),
        [variant](const platform::Ref<UIVariantButton>& entry) { return entry.Get() == variant; });
    if (building == nullptr || found == m_variants.end()) {
        return;
    }
    const int index = static_cast<int>(found - m_variants.begin());
    for (const auto& button : m_variants) {
        if (UIVariantButton* live = button.Get()) {
            live->SetSelected(live == variant);
        }
    }
    building->ChangeVariant(index);
    // After a first landing there is always something to accept. Otherwise accept appears only for
    // a changed look: with default 1, picking 2 shows it and picking 1 again hides it.
    SetActive(m_acceptVariantButton, m_firstLand || index != m_defaultVariant);
}

void DialogBuildingStatus::CancelVariantPressed() {
    AudioManager::SoundPlay(AudioType::ClickExit);
    Building* building = m_building.Get();
    if (IsBusy() || building == nullptr) {
        return;
    }
    // The building already wears the preview, so leaving the page is not enough; the old look must
    // be applied again.
    building->ChangeVariant(m_defaultVariant);
    ChangeMode(Mode::Info);
}

// What accepting the previewed look costs: nothing on a first landing or in the tutorial, where no price
// is shown, else the level's price of that look.
int DialogBuildingStatus::VariantPrice(const Building& building) const {
    if (m_firstLand || IsTutorial() || building.m_buildingLevel == nullptr) {
        return 0;
    }
    const BuildingLevel::Variant* variant = building.m_buildingLevel->GetVariant(PreviewedVariant());
    return variant != nullptr ? variant->m_cost : 0;
}

void DialogBuildingStatus::AcceptVaraintPressed() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    Building* building = m_building.Get();
    if (IsBusy() || building == nullptr) {
        return;
    }
    // Nothing is charged here. Saving and telling the assistant and goals are left to
    // CloseVariants, so they also happen when the page is closed another way.
    if (m_firstLand) {
        m_defaultVariant = PreviewedVariant();
        CloseSelf();
        return;
    }
    const int price = VariantPrice(*building);
    // The coins are taken before the look becomes the default. If that fails the page stays open
    // with the preview on the building, and closing it still brings back the old look.
    if (Currency::Instance == nullptr ||
        !Currency::Instance->TrySpend(CurrencyType::Coins, price, "building_variant")) {
        UIMessage::Show("Not enough coins", "", "Oops", Currency::GetIcon(CurrencyType::Coins), nullptr);
        return;
    }
    // Moved before the mode changes: CloseVariants compares the preview with this value and would
    // otherwise undo the look just paid for.
    m_defaultVariant = PreviewedVariant();
    Session::Current().Save();
    ChangeMode(Mode::Info);
}

// The buttons are destroyed by reference, not as the strip's first children: a strip cleared and rebuilt
// in one frame still holds the old buttons until the end of the frame.
int DialogBuildingStatus::PreviewedVariant() const {
    // The selected button decides. With none selected, as after ClearVariants, the building's own
    // look is the answer, or -1 without a building.
    for (size_t index = 0; index < m_variants.size(); ++index) {
        if (const UIVariantButton* button = m_variants[index].Get();
            button != nullptr && button->IsSelected()) {
            return static_cast<int>(index);
        }
    }
    const Building* building = m_building.Get();
    return building != nullptr ? building->m_variant : -1;
}

void DialogBuildingStatus::ClearVariants() {
    for (const auto& button : m_variants) {
        if (UIVariantButton* live = button.Get()) {
            platform::Destroy(live->GetGameObject());
        }
    }
    // Emptied at once although the objects may outlive this call, so indices in a rebuilt strip
    // start again at 0.
    m_variants.clear();
}

void DialogBuildingStatus::CloseVariants() {
    Building* building = m_building.Get();
    // Undoes a preview that was never accepted: default 0 with button 2 selected applies 0 again.
    // A default of -1 means there is no look to go back to.
    if (building != nullptr && m_defaultVariant != -1 && PreviewedVariant() != m_defaultVariant &&
        !m_firstLand) {
        building->ChangeVariant(m_defaultVariant);
    }
    if (building != nullptr && m_firstLand) {
        // The look on show when a first landing's page closes is the one kept, however it closes.
        Session::Current().Save();
        if (HUDAssistant::Instance != nullptr) {
            HUDAssistant::Instance->OnAddBuilding(building);
        }
        if (GoalManager::Instance != nullptr) {
            GoalManager::Instance->OnVariantSelect();
        }
        // Cleared after the reports, so another close does not send them a second time.
        m_firstLand = false;
    }
    // Must come last: the check above reads the selection from these buttons.
    ClearVariants();
}
