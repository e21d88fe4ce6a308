#pragma once

#include "core/EntityType.h"
#include "hud/UIMenu.h"
#include "platform/math/Color.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/tween/AnimationCurve.h"

#include <string>
#include <vector>

class GameLevel;

namespace platform {
class Image;
class ParticleSystem;
class Text;
class Transform;
class TweenAnimation;
} // namespace platform

// The city reached a new level: the population bar fills as the citizens count up, the next milestone is
// announced, the title turns to the new level and the level's cards are dealt one after another. It cannot
// be closed until the last card is dealt. A scene singleton.
class DialogLevelUp : public platform::SceneSingleton<DialogLevelUp, UIMenu> {
public:
    // Raised each time the dialog hides.
    static inline platform::Event<> OnHide;

    // Set by the content (the editor's fields).
    platform::Ref<platform::Text> m_vehiclesElement;
    platform::Ref<platform::Text> m_titleElement;
    platform::Ref<platform::Text> m_milestoneElement;
    platform::Ref<platform::Text> m_levelElement;
    platform::Ref<platform::Transform> m_cardsContainer;
    // Template name of one dealt card, carrying a LevelUpRevealCard.
    std::string m_cardPrefab;
    std::vector<platform::Ref<platform::ParticleSystem>> m_partyParticles;
    float m_timeBetweenCards = 0.2f;
    platform::Ref<platform::Image> m_fill;
    platform::Ref<platform::Image> m_titleBackground;
    float m_barFillTime = 2.0f;
    platform::Ref<platform::TweenAnimation> m_fillTween;
    platform::Ref<platform::TweenAnimation> m_titleTween;
    platform::Ref<platform::TweenAnimation> m_milestoneTween;
    platform::Ref<platform::TweenAnimation> m_deliveryTrucksTween;
    float m_fillWidth = 0.0f;
    // Elapsed fill fraction to bar fraction.
    platform::AnimationCurve m_fillCurve;
    platform::Color m_defaultTitleBackground = platform::Color::White();
    platform::Color m_revealedTitleBackground = platform::Color::White();

    // The new level, the level left and the one after the new one (null at the last level).
    static void Show(GameLevel* levelData, GameLevel* lastLevelData, GameLevel* nextLevel);
    // The close control: refused while the reveal runs.
    void OnButtonClose();
    bool IsBusy() const override { return m_isBusy; }

    // A filled image takes the fraction as its fill amount; any other keeps its height and is that fraction
    // of the full width wide.
    static void UpdateFill(float percent, platform::Image* fill, float fullWidth);

    // Run by delayed calls.
    void ShowPartyParticles();
    void UpdateFillDetails();
    void UpdateTitleDetails();

protected:
    void OnShowUiElement() override;
    void OnHideUiElement() override;

private:
    void ShowLevel(GameLevel* levelData, GameLevel* lastLevelData, GameLevel* nextLevel);
    platform::Routine Reveal();
    platform::Routine FillBar(int population);
    void DealCard(EntityType type, float delay);

    platform::Ref<GameLevel> m_levelData;
    platform::Ref<GameLevel> m_lastLevelData;
    platform::Ref<GameLevel> m_nextLevelData;
    platform::RoutineHandle m_reveal;
    int m_population = 0;
    bool m_isBusy = false;
};
