/*
 * Shows the count, level name, level number and progress bar of the current level. Listen
 * subscribes to level events; each event rewrites the texts and resizes the bar relative to the
 * width recorded at wake.
 */
#include "hud/UIVehicleCount.h"

#include "core/GameContext.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>

void UIVehicleCount::Awake() {
    if (const platform::Image* fill = m_fill.Get()) {
        if (const auto* rect = fill->GetComponent<platform::RectTransform>()) {
            // Later widths are fractions of this one, not of the current width, so repeated
            // updates do not compound.
            m_fillInitialSize = rect->SizeDelta().x;
        }
    }
}

void UIVehicleCount::OnDestroy() {
    m_levelUpdates.Reset();
}

void UIVehicleCount::Listen(LevelEvent& levelUpdates) {
    const platform::Ref<UIVehicleCount> self(this);
    // The captured reference tests false once this component is gone, so a late event is ignored.
    m_levelUpdates = platform::EventSubscription(
        levelUpdates, [self](int population, int carsNeeded, const std::string& levelName) {
            if (self) {
                self->OnLevelUpdated(population, carsNeeded, levelName);
            }
        });
}

void UIVehicleCount::OnLevelUpdated(int population, int carsNeeded, const std::string& levelName) {
    if (platform::Text* count = m_vehicleCount.Get()) {
        count->SetText(std::to_string(population));
    }
    // Stored before ChangeTitle, which reads the name from this member.
    m_newLevelName = levelName;
    ChangeTitle();
    // The last level needs no more cars: its bar stays full rather than dividing by zero.
    UpdateFill(carsNeeded > 0 ? static_cast<float>(population) / static_cast<float>(carsNeeded) : 1.0f);
}

void UIVehicleCount::ChangeTitle() {
    if (platform::Text* name = m_levelName.Get()) {
        name->SetText(m_newLevelName);
    }
    if (platform::Text* level = m_levelText.Get()) {
        // Without a game context the level counts as 0, which LevelText shows as 1.
        level->SetText(LevelText(GameContext::Instance != nullptr ? GameContext::Instance->GameLvl() : 0));
    }
}

void UIVehicleCount::UpdateFill(float fraction) {
    platform::Image* fill = m_fill.Get();
    if (fill == nullptr || !std::isfinite(fraction)) {
        return;
    }
    // Only the width changes. With an initial width of 200, 30 of 40 cars gives 0.75 and a bar 150
    // wide.
    if (auto* rect = fill->GetComponent<platform::RectTransform>()) {
        rect->SetSizeDelta({m_fillInitialSize * fraction, rect->SizeDelta().y});
    }
}

std::string UIVehicleCount::LevelText(int gameLevel) {
    // Level 0 reads "LVL 1", the same as level 1; other levels are shown as they are.
    return "LVL " + std::to_string(gameLevel == 0 ? 1 : gameLevel);
}
