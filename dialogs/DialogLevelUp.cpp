/*
 * Plays the level-up sequence. ShowLevel stores the levels, resets the display to the level left
 * and opens the dialog; OnShowUiElement then starts Reveal, which fills the bar, announces the
 * milestone, turns the title and deals the cards. Some changes run as delayed calls timed to a
 * tween's length, so they overlap the routine's own short pauses. m_isBusy is set before opening
 * and cleared at the end of Reveal, and the close button obeys it.
 */
#include "dialogs/DialogLevelUp.h"

#include "core/AudioManager.h"
#include "dialogs/AddPersonFinished.h"
#include "dialogs/LevelUpRevealCard.h"
#include "hud/UIController.h"
#include "map/Map.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/GameLevel.h"
#include "services/Analytics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSpinLength = 1.0f;
constexpr float kStepPause = 0.1f;
// The bar restarts from a sliver once the fill tween has played, so the next level's climb shows.
constexpr float kRestartedFill = 0.05f;

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

void SetShown(const platform::Ref<platform::TweenAnimation>& tween, bool shown) {
    if (tween) {
        tween->GetGameObject()->SetActive(shown);
    }
}

// Restarts the tween and returns how long it plays.
float Restart(const platform::Ref<platform::TweenAnimation>& tween) {
    if (!tween) {
        return 0.0f;
    }
    tween->Restart();
    return tween->TotalDuration();
}

// A missing level gives an empty label.
std::string LevelText(const GameLevel* level) {
    return level != nullptr ? "LVL " + level->GetName() : std::string();
}

std::string CountText(int count) {
    return "x" + std::to_string(count);
}

} // namespace

void DialogLevelUp::Show(GameLevel* levelData, GameLevel* lastLevelData, GameLevel* nextLevel) {
    if (Instance != nullptr) {
        Instance->ShowLevel(levelData, lastLevelData, nextLevel);
    }
}

void DialogLevelUp::ShowLevel(GameLevel* levelData, GameLevel* lastLevelData, GameLevel* nextLevel) {
    if (levelData == nullptr) {
        platform::Log::Error("DialogLevelUp shown without a level");
        return;
    }
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("level_up");
    }
    // The levels are kept as handles because the reveal spans many frames; each later use checks
    // that its level is still there.
    m_levelData = levelData;
    // Without the level left (the editor's test of level 0) the new one stands in for it.
    m_lastLevelData = lastLevelData != nullptr ? lastLevelData : levelData;
    m_nextLevelData = nextLevel;
    SetText(m_vehiclesElement, CountText(levelData->m_numCars));
    // The title starts on the level left; UpdateTitleDetails swaps in the new one during the
    // reveal.
    SetText(m_titleElement, m_lastLevelData->m_name);
    SetText(m_levelElement, LevelText(m_lastLevelData.Get()));
    if (m_titleBackground) {
        m_titleBackground->SetColor(m_defaultTitleBackground);
    }
    // Busy and empty before the open, which starts the reveal at once when nothing else is on screen.
    m_isBusy = true;
    UpdateFill(0.0f, m_fill.Get(), m_fillWidth);
    SetShown(m_milestoneTween, false);
    SetShown(m_deliveryTrucksTween, false);
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(MenuName(), false);
    }
    // The particles start once the opening animation's length has passed, counted from this call.
    const float particlesDelay = UiElement()->InDuration();
    platform::Log::Info(platform::Format("Particles duration: {0}", particlesDelay));
    Invoke(this, &DialogLevelUp::ShowPartyParticles, particlesDelay);
}

void DialogLevelUp::OnButtonClose() {
    if (m_isBusy || UIController::Instance == nullptr || !UIController::Instance->IsTopDialog(this)) {
        return;
    }
    AudioManager::SoundPlay(AudioType::ClickExit);
    UIController::Instance->CloseDialog(MenuName(), false);
}

void DialogLevelUp::UpdateFill(float percent, platform::Image* fill, float fullWidth) {
    if (fill == nullptr) {
        return;
    }
    if (fill->Type() == platform::ImageType::Filled) {
        fill->SetFillAmount(percent);
        return;
    }
    if (auto* rect = fill->GetComponent<platform::RectTransform>()) {
        rect->SetSizeDelta(platform::Vector2(percent * fullWidth, rect->SizeDelta().y));
    }
}

void DialogLevelUp::ShowPartyParticles() {
    platform::Log::Info(platform::Format("Show particles: {0}", m_partyParticles.size()));
    for (const auto& particles : m_partyParticles) {
        if (particles) {
            particles->Play();
        }
    }
}

// Runs when the fill tween's time is up. It takes no arguments, so the population comes from
// m_population, which Reveal stored.
void DialogLevelUp::UpdateFillDetails() {
    UpdateFill(kRestartedFill, m_fill.Get(), m_fillWidth);
    SetText(m_vehiclesElement, CountText(m_population));
}

void DialogLevelUp::UpdateTitleDetails() {
    if (const GameLevel* level = m_levelData.Get()) {
        SetText(m_titleElement, level->m_name);
        SetText(m_levelElement, LevelText(level));
    }
    if (m_titleBackground) {
        m_titleBackground->SetColor(m_revealedTitleBackground);
    }
}

void DialogLevelUp::OnShowUiElement() {
    AudioManager::SoundPlay(AudioType::Fanfare1);
    // An earlier reveal still running would deal its cards into the same container.
    StopRoutine(m_reveal);
    m_reveal = StartRoutine(Reveal());
}

void DialogLevelUp::OnHideUiElement() {
    TellAssistantAddPersonFinished();
    OnHide.Raise();
}

platform::Routine DialogLevelUp::FillBar(int population) {
    // The fill ends with its time, whatever the curve yields there, so the dialog always becomes closable.
    for (float t = 0.0f;;) {
        // The lower bound on the fill time prevents a division by zero; with a fill time of 0, an
        // ordinary frame of 0.016 s already takes t to 16 and ends the fill.
        t += platform::Time::DeltaTime() / std::max(m_barFillTime, 0.001f);
        // The curve is capped at 1, so an overshoot can't draw past the full bar. A curve that
        // reaches 1 early ends the fill early.
        const float bar = t >= 1.0f ? 1.0f : std::min(m_fillCurve.Evaluate(t), 1.0f);
        UpdateFill(bar, m_fill.Get(), m_fillWidth);
        // The count follows the bar, rounded to the nearest whole number: 0.25 of 50 is 12.5,
        // shown as x12 under the default rounding mode, which takes halves to the even number.
        SetText(m_vehiclesElement,
                CountText(static_cast<int>(std::nearbyint(bar * static_cast<float>(population)))));
        if (bar >= 1.0f) {
            co_return;
        }
        co_await platform::NextFrame{};
    }
}

platform::Routine DialogLevelUp::Reveal() {
    // Clears the cards of an earlier showing before new ones are dealt.
    if (platform::Transform* container = m_cardsContainer.Get()) {
        for (std::size_t i = 0; i < container->ChildCount(); ++i) {
            platform::Destroy(container->GetChild(i)->GetGameObject());
        }
    }
    // Read once, so the count the bar climbs to and the one UpdateFillDetails writes later are the
    // same even if the city changes meanwhile.
    m_population = Map::Instance != nullptr ? Map::Instance->GetCityPopulation() : 0;
    co_await FillBar(m_population);
    // At the last level there is no next milestone, so the bar stays full and this step is
    // skipped.
    if (const GameLevel* next = m_nextLevelData.Get()) {
        // Read before the wait: the handle, not this pointer, outlives a frame.
        const int milestone = next->m_numCars;
        // Restart starts the tween and returns its length, which becomes the delay of the call;
        // without a tween the delay is 0. The routine itself goes on after kStepPause and does not
        // wait for the tween.
        Invoke(this, &DialogLevelUp::UpdateFillDetails, Restart(m_fillTween));
        co_await platform::Seconds{kStepPause};
        SetText(m_milestoneElement,
                platform::Format("Next Milestone at <color=#FFD706FF>{0} Citizens</color>", milestone));
        SetShown(m_milestoneTween, true);
        Restart(m_milestoneTween);
        co_await platform::Seconds{kStepPause};
    }
    // The object is made active before its tween restarts, in the same order as for the milestone.
    SetShown(m_deliveryTrucksTween, true);
    Restart(m_deliveryTrucksTween);
    co_await platform::Seconds{kStepPause};
    Invoke(this, &DialogLevelUp::UpdateTitleDetails, Restart(m_titleTween));
    co_await platform::Seconds{m_timeBetweenCards};
    // The list is copied because the loop below waits between cards, and the level may be gone by
    // then.
    const std::vector<EntityType> cards = m_levelData ? m_levelData->m_levelCards : std::vector<EntityType>();
    for (size_t i = 0; i < cards.size(); ++i) {
        // One card is created per frame, and its delay grows with its index: at 0.2 s between
        // cards, the delays are 0, 0.2 and 0.4 s.
        DealCard(cards[i], m_timeBetweenCards * static_cast<float>(i));
        if (i + 1 < cards.size()) {
            co_await platform::NextFrame{};
        }
    }
    // Nothing else clears this flag, so each path through the reveal must reach it. It clears once
    // the last card is created, without waiting for the delays given to Deploy.
    m_isBusy = false;
}

// Creates the card under the container from the template named by m_cardPrefab; if that yields no
// object, the card is skipped and the reveal goes on.
void DialogLevelUp::DealCard(EntityType type, float delay) {
    platform::GameObject* object = platform::Instantiate(m_cardPrefab, m_cardsContainer.Get());
    if (object == nullptr) {
        return;
    }
    if (auto* card = object->GetComponent<LevelUpRevealCard>()) {
        card->Deploy(type, kSpinLength, delay);
    }
}
