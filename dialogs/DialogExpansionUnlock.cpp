/*
 * Fills and opens a dialog that introduces one of four special buildings. A static table ties each
 * building type to a picture, a title, a description and a GoalManager method, so one piece of
 * code in Show serves all four. Show finds the row, switches the picture and texts, passes the tap
 * on to the goals and only then asks UIController to open the dialog.
 */
#include "dialogs/DialogExpansionUnlock.h"

#include "hud/UIController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Text.h"
#include "progression/GoalManager.h"
#include "services/Analytics.h"

#include <array>

namespace {

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

} // namespace

void DialogExpansionUnlock::Awake() {
    // This dialog refuses a second copy as an error, not the usual warning.
    if (Instance != nullptr && Instance != this) {
        platform::Log::Error("Tried to create more than one DialogExpansionUnlock instance");
        // The duplicate goes with its whole game object, and the return below keeps it out of the
        // base Awake.
        platform::Destroy(GetGameObject());
        return;
    }
    SceneSingleton::Awake();
}

const DialogExpansionUnlock::Page* DialogExpansionUnlock::PageOf(EntityType unlockType) {
    using D = DialogExpansionUnlock;
    // Built once, on the first call, so the returned row pointers stay valid. The rows name fields
    // instead of holding values; Show reads the picture and texts from the live dialog through
    // them.
    static const std::array<Page, 4> pages = {{
        {EntityType::House6, &D::m_beachHouse, &D::m_beachHouseTitle, &D::m_beachHouseDescription,
         &GoalManager::OnTappedExpansionCardBeachHouse},
        {EntityType::Recreation5, &D::m_pettingZoo, &D::m_pettingZooTitle, &D::m_pettingZooDescription,
         &GoalManager::OnTappedExpansionCardPettingZoo},
        {EntityType::Recreation6, &D::m_themePark, &D::m_themeParkTitle, &D::m_themeParkDescription,
         &GoalManager::OnTappedExpansionCardThemePark},
        {EntityType::Attraction6, &D::m_yachtClub, &D::m_yachtClubTitle, &D::m_yachtClubDescription,
         &GoalManager::OnTappedExpansionCardYachtClub},
    }};
    for (const Page& page : pages) {
        if (page.Type == unlockType) {
            return &page;
        }
    }
    return nullptr;
}

DialogExpansionUnlock::GoalRelay DialogExpansionUnlock::TapRelayOf(EntityType unlockType) {
    const Page* page = PageOf(unlockType);
    return page != nullptr ? page->Relay : nullptr;
}

void DialogExpansionUnlock::Show(EntityType unlockType) {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("expansion_unlock");
    }
    m_unlockType = unlockType;
    // The same dialog serves every call, so without this pass the picture of the previous building
    // would stay on beside the new one.
    for (const auto& picture : {m_themePark, m_pettingZoo, m_yachtClub, m_beachHouse}) {
        if (picture) {
            picture->SetActive(false);
        }
    }
    // Any other type opens with no picture and the texts as they were.
    if (const Page* page = PageOf(unlockType)) {
        if (const platform::Ref<platform::GameObject>& picture = this->*page->Picture) {
            picture->SetActive(true);
        }
        SetText(m_description, this->*page->Description);
        SetText(m_titleText, this->*page->Title);
        if (GoalManager::Instance != nullptr) {
            (GoalManager::Instance->*page->Relay)();
        }
    }
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(MenuName(), false);
    }
}

void DialogExpansionUnlock::OnCloseButton() {
    if (UIController::Instance != nullptr) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}
