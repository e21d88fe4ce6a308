/*
 * Compares the city's parking bays with its population and draws the overall happiness on two
 * bars. The bay counts are read once per showing in InitDialog, while Update keeps following the
 * happiness for as long as it runs. UpdateHappiness stores the percentage it drew, and Update
 * redraws only when the HUD reports a different one.
 */
#include "dialogs/DialogHappiness.h"

#include "core/WRPType.h"
#include "dialogs/CitizenView.h"
#include "hud/HUDManager.h"
#include "hud/UIController.h"
#include "hud/UIMessage.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/Analytics.h"

#include <algorithm>
#include <string>

namespace {

// One capacity line of the dialog. It holds references to the dialog's own fields, so it must not
// outlive the dialog; InitDialog uses it only as a local table.
struct Capacity {
    const platform::Ref<platform::Text>& Text;
    const platform::Ref<platform::Image>& Background;
    const platform::Ref<platform::GameObject>& Attention;
    WRPType Role;
};

} // namespace

float DialogHappiness::MainBar(float happiness) {
    return std::min(happiness, 1.0f);
}

// The excess over 1 is scaled by ten: 1.05 gives 0.5 and 1.1 gives a full bar.
float DialogHappiness::ExtraBar(float happiness) {
    return happiness > 1.0f ? (happiness - 1.0f) * 10.0f : 0.0f;
}

void DialogHappiness::OnShowUiElement() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("happiness");
    }
    InitDialog();
}

void DialogHappiness::CloseButton() {
    if (UIController::Instance != nullptr) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}

void DialogHappiness::OnArrivalInfoClicked() {
    UIMessage::Show(kArrivalInfo, "", std::nullopt, nullptr, nullptr);
}

void DialogHappiness::InitDialog() {
    const Map* map = Map::Instance;
    const int population = map != nullptr ? map->GetCityPopulation() : 0;
    const Capacity lines[] = {
        {m_housingText, m_houseBackground, m_houseAttention, WRPType::Rest},
        {m_recreationText, m_recreationBackground, m_recreationAttention, WRPType::Play},
        {m_workplacesText, m_workBackground, m_workAttention, WRPType::Work},
    };
    for (const Capacity& line : lines) {
        const int bays = map != nullptr ? map->GetTotalDriveways(line.Role) : 0;
        // Each role is measured against the whole population, and an equal count is enough: 40/40
        // is normal, 39/40 warns. Without a map both numbers are 0, so nothing is marked as
        // lacking.
        const bool lacking = bays < population;
        if (line.Text) {
            line.Text->SetText(std::to_string(bays) + "/" + std::to_string(population));
        }
        if (line.Background) {
            line.Background->SetColor(lacking ? m_warningColor : m_normalColor);
        }
        if (line.Attention) {
            line.Attention->SetActive(lacking);
        }
    }
    UpdateHappiness();
}

void DialogHappiness::Update() {
    const HUDManager* hud = HUDManager::Instance;
    if (hud != nullptr && hud->OverallHappinessPercent() != m_lastHappinessPercent) {
        UpdateHappiness();
    }
}

void DialogHappiness::UpdateHappiness() {
    const HUDManager* hud = HUDManager::Instance;
    // Stored before drawing, because Update compares against it and the text below prints it.
    // Without a HUD the dialog shows 0 %.
    m_lastHappinessPercent = hud != nullptr ? hud->OverallHappinessPercent() : 0;
    const float happiness = hud != nullptr ? hud->OverallHappiness() : 0.0f;
    CitizenView::SetFill(m_happinessFill.Get(), MainBar(happiness), m_happinessFillWidth);
    CitizenView::SetFill(m_extraHappinessFill.Get(), ExtraBar(happiness), m_extraFillWidth);
    if (m_happinessText) {
        m_happinessText->SetText("Happiness: " + std::to_string(m_lastHappinessPercent) + "%");
    }
}
