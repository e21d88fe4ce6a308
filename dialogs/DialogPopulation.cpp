/*
 * Shows how far the city has climbed between two level thresholds and which cards the next level
 * brings. ShowForm stores the mode and both levels, marks the dialog busy and has the UI
 * controller open it. OnShowUiElement then starts FillBar, the routine that fills in the panels,
 * moves the bar and clears the busy flag when it ends. Opened without a new citizen, the dialog
 * also keeps a countdown in its title through Update.
 */
#include "dialogs/DialogPopulation.h"

#include "core/AudioManager.h"
#include "core/TimeString.h"
#include "dialogs/AddPersonFinished.h"
#include "dialogs/CityLevelsPort.h"
#include "dialogs/LevelUpRevealCard.h"
#include "dialogs/NextCitizenArrival.h"
#include "dialogs/UICard.h"
#include "hud/UIController.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/GameLevel.h"
#include "services/Analytics.h"

#include <algorithm>

namespace {

constexpr float kMinimumFill = 0.05f;

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

void SetActive(const platform::Component* component, bool active) {
    if (component != nullptr) {
        component->GetGameObject()->SetActive(active);
    }
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

std::string LevelText(const GameLevel* level) {
    return level != nullptr ? "LVL " + level->GetName() : std::string();
}

int Population() {
    return Map::Instance != nullptr ? Map::Instance->GetCityPopulation() : 0;
}

// The share of the way from the previous threshold to the next; full when the two coincide.
float Progress(int population, int previous, int next) {
    if (next <= previous) {
        return 1.0f;
    }
    // With thresholds 10 and 20 a population of 13 gives 3 / 10 = 0.3. The casts come before the
    // division, as whole numbers would give 0 all the way up to the next threshold. A population
    // below the previous threshold gives a negative share, which UpdateFill clamps.
    return static_cast<float>(population - previous) / static_cast<float>(next - previous);
}

} // namespace

void DialogPopulation::Show(bool newCitizen) {
    if (Instance != nullptr) {
        Instance->ShowForm(newCitizen);
    }
}

void DialogPopulation::ShowForm(bool newCitizen) {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("population");
    }
    // Kept for the whole showing: the fanfare, the title, the bar's growth and the message on
    // hiding all depend on it.
    m_newCitizen = newCitizen;
    m_levelData = CityLevelsPort::Get().GetCurrentLevel();
    m_nextLevelData = CityLevelsPort::Get().GetNextLevel();
    if (const GameLevel* level = m_levelData.Get()) {
        SetText(m_vehiclesElement, "x" + std::to_string(level->m_numCars));
        SetText(m_levelElement, LevelText(level));
    }
    // Busy before the open: a bar with nothing left to fill ends its routine during the open itself.
    m_isBusy = true;
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(MenuName(), false);
    }
}

void DialogPopulation::OnButtonClose() {
    if (m_isBusy || UIController::Instance == nullptr || !UIController::Instance->IsTopDialog(this)) {
        return;
    }
    AudioManager::SoundPlay(AudioType::ClickExit);
    UIController::Instance->CloseDialog(MenuName(), false);
}

void DialogPopulation::SetCard(EntityType entityType, UICard& uiCard) {
    uiCard.GetGameObject()->SetActive(true);
    LevelUpRevealCard::FillFace(uiCard, entityType);
}

void DialogPopulation::UpdateFill(float percent, platform::Image* fill, float fullWidth) {
    if (fill == nullptr) {
        return;
    }
    const float clamped = std::clamp(percent, kMinimumFill, 1.0f);
    if (fill->Type() == platform::ImageType::Filled) {
        fill->SetFillAmount(clamped);
        return;
    }
    if (auto* rect = fill->GetComponent<platform::RectTransform>()) {
        rect->SetSizeDelta(platform::Vector2(clamped * fullWidth, rect->SizeDelta().y));
    }
}

void DialogPopulation::OnShowUiElement() {
    if (m_newCitizen) {
        AudioManager::SoundPlay(AudioType::Fanfare1);
    }
    // A routine from the last showing may still be running, and two of them would both write the
    // bar and the busy flag.
    StopRoutine(m_fillRoutine);
    m_fillRoutine = StartRoutine(FillBar());
}

void DialogPopulation::OnHideUiElement() {
    if (m_newCitizen) {
        TellAssistantAddPersonFinished();
    }
    OnHide.Raise();
}

void DialogPopulation::Update() {
    if (!m_newCitizen && IsInUse()) {
        RefreshCountdown();
    }
}

void DialogPopulation::RefreshCountdown() {
    const int secs = NextCitizenArrival::SecsInt();
    // The title is rebuilt only when the whole second changes, not on every frame.
    if (secs == m_secsUntilArrival_Int) {
        return;
    }
    m_secsUntilArrival_Int = secs;
    const std::string when = NextCitizenArrival::IsScheduled()
                                 ? TimeString::Timer(NextCitizenArrival::Secs(), false)
                                 : m_vehicleQueueFullText;
    SetText(m_titleElement, m_nextCitizenText + "<color=#FFD706FF>" + when + "</color>");
}

void DialogPopulation::ShowMilestone() {
    const GameLevel* next = m_nextLevelData.Get();
    SetActive(m_populationText.Get(), next != nullptr);
    SetActive(m_milestoneContainer, next != nullptr);
    if (next != nullptr) {
        SetText(m_populationText,
                platform::Format("Reach a population of <color=#FFD706FF>{0} Citizens</color> to unlock:",
                                 next->m_numCars));
    }
}

void DialogPopulation::ShowCards() {
    const GameLevel* next = m_nextLevelData.Get();
    const size_t cardCount = next != nullptr ? next->m_levelCards.size() : 0;
    // Walks the widgets rather than the level's cards: with five widgets and three cards the last
    // two are hidden, and cards beyond the widgets are not shown.
    for (size_t i = 0; i < m_cards.size(); ++i) {
        UICard* card = m_cards[i].Get();
        if (card == nullptr) {
            continue;
        }
        if (i < cardCount) {
            SetCard(next->m_levelCards[i], *card);
        } else {
            card->GetGameObject()->SetActive(false);
        }
    }
}

platform::Routine DialogPopulation::FillBar() {
    // Forgets the second last written, so a reopened dialog gets its title again even if the count
    // is the same as before.
    m_secsUntilArrival_Int = -1;
    const GameLevel* level = m_levelData.Get();
    if (m_newCitizen && level != nullptr) {
        SetText(m_titleElement, level->m_name);
        SetText(m_levelElement, LevelText(level));
    }
    SetActive(m_populationIcon, !m_newCitizen);
    SetActive(m_titleLevel, m_newCitizen);
    ShowMilestone();
    ShowCards();
    const int population = Population();
    // Replaces the level's threshold, which ShowForm put in this label, with the current
    // population.
    SetText(m_vehiclesElement, "x" + std::to_string(population));
    const GameLevel* next = m_nextLevelData.Get();
    if (level == nullptr || next == nullptr) {
        // The last level has no climb left: the bar stands full and the dialog can be closed at once.
        UpdateFill(1.0f, m_fill.Get(), m_fillWidth);
        m_isBusy = false;
        co_return;
    }
    const float target = Progress(population, level->m_numCars, next->m_numCars);
    if (!m_newCitizen) {
        UpdateFill(target, m_fill.Get(), m_fillWidth);
        // The dialog stays busy for the frame it opens in, so a close tap in that frame is
        // refused.
        co_await platform::NextFrame{};
        m_isBusy = false;
        co_return;
    }
    // The bar starts where it stood one citizen ago: with thresholds 10 and 20 and a population of
    // 13 it climbs from 0.2 to 0.3. If the thresholds coincide both ends are 1 and the loop below
    // is skipped.
    const float start = Progress(population - 1, level->m_numCars, next->m_numCars);
    UpdateFill(start, m_fill.Get(), m_fillWidth);
    for (float t = 0.0f, value = start; value < target;) {
        co_await platform::NextFrame{};
        // The lower limit keeps the division finite when the fill time is set to zero.
        t += platform::Time::DeltaTime() / std::max(m_barFillTime, 0.001f);
        // The last step takes target itself, so a long frame cannot overshoot it and the loop's
        // test is sure to end.
        value = t >= 1.0f ? target : start + (target - start) * t;
        UpdateFill(value, m_fill.Get(), m_fillWidth);
    }
    m_isBusy = false;
}
