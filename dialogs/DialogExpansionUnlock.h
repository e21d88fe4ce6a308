#pragma once

#include "core/EntityType.h"
#include "hud/UIMenu.h"
#include "map/ExpansionUnlockDialogPort.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <string>

class GoalManager;

namespace platform {
class GameObject;
class Text;
} // namespace platform

// Tells what one of the four special buildings is whose cards only a bought expansion zone reveals.
class DialogExpansionUnlock
    : public platform::SceneSingleton<DialogExpansionUnlock, UIMenu, ExpansionUnlockDialogPort> {
public:
    // Set by the content (the editor's fields).
    platform::Ref<platform::GameObject> m_themePark;
    platform::Ref<platform::GameObject> m_pettingZoo;
    platform::Ref<platform::GameObject> m_yachtClub;
    platform::Ref<platform::GameObject> m_beachHouse;
    std::string m_themeParkDescription;
    std::string m_yachtClubDescription;
    std::string m_beachHouseDescription;
    std::string m_pettingZooDescription;
    std::string m_themeParkTitle;
    std::string m_yachtClubTitle;
    std::string m_beachHouseTitle;
    std::string m_pettingZooTitle;
    platform::Ref<platform::Text> m_titleText;
    platform::Ref<platform::Text> m_description;

    using GoalRelay = void (GoalManager::*)();

    void Show(EntityType unlockType) override;
    void OnCloseButton();
    EntityType UnlockType() const { return m_unlockType; }
    // The tasks' relay for a tap on the type's card; null for a type without a page.
    static GoalRelay TapRelayOf(EntityType unlockType);

protected:
    void Awake() override;

private:
    struct Page {
        EntityType Type;
        platform::Ref<platform::GameObject> DialogExpansionUnlock::*Picture;
        std::string DialogExpansionUnlock::*Title;
        std::string DialogExpansionUnlock::*Description;
        GoalRelay Relay;
    };

    // The page of one of the four types; null for any other.
    static const Page* PageOf(EntityType unlockType);

    EntityType m_unlockType = EntityType::None;
};
