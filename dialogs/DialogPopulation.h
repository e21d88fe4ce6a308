#pragma once

#include "core/EntityType.h"
#include "hud/UIMenu.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneSingleton.h"

#include <string>
#include <vector>

class GameLevel;
class UICard;

namespace platform {
class GameObject;
class Image;
class Text;
} // namespace platform

// How far the population has come from the current level's threshold towards the next, and the cards the
// next level unlocks. Opened for a new citizen (fanfare, the bar grows by that citizen) or from the HUD's
// next-citizen panel (the bar set at once, the title counting down to the next arrival). A scene singleton.
class DialogPopulation : public platform::SceneSingleton<DialogPopulation, UIMenu> {
public:
    // Raised each time the dialog hides.
    static inline platform::Event<> OnHide;

    // Set by the content (the editor's fields).
    platform::Ref<platform::Text> m_vehiclesElement;
    platform::Ref<platform::Text> m_titleElement;
    platform::Ref<platform::Text> m_levelElement;
    platform::Ref<platform::Text> m_populationText;
    platform::Ref<platform::Image> m_fill;
    float m_barFillTime = 2.0f;
    platform::Ref<platform::GameObject> m_milestoneContainer;
    platform::Ref<platform::GameObject> m_populationIcon;
    platform::Ref<platform::GameObject> m_titleLevel;
    float m_fillWidth = 0.0f;
    std::string m_nextCitizenText;
    std::string m_vehicleQueueFullText;
    std::vector<platform::Ref<UICard>> m_cards;

    static void Show(bool newCitizen);
    // The close control: refused while the bar moves.
    void OnButtonClose();
    bool IsBusy() const override { return m_isBusy; }
    bool OpenedForNewCitizen() const { return m_newCitizen; }

    // Shows the widget with the building's card face.
    static void SetCard(EntityType entityType, UICard& uiCard);
    // The fraction is held to 0.05..1; a filled image takes it as its fill amount, any other keeps its height
    // and is that fraction of the full width wide.
    static void UpdateFill(float percent, platform::Image* fill, float fullWidth);

protected:
    void OnShowUiElement() override;
    void OnHideUiElement() override;
    void Update() override;

private:
    void ShowForm(bool newCitizen);
    void ShowMilestone();
    void ShowCards();
    platform::Routine FillBar();
    void RefreshCountdown();

    platform::Ref<GameLevel> m_levelData;
    platform::Ref<GameLevel> m_nextLevelData;
    platform::RoutineHandle m_fillRoutine;
    int m_secsUntilArrival_Int = -1;
    bool m_newCitizen = false;
    bool m_isBusy = false;
};
