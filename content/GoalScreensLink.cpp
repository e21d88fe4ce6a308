/*
 * Answers the goal scripts' questions about the UI from the screens' singletons, the goal dialogs
 * port and the UI controller. A screen that has not been created counts as not showing.
 */
#include "content/GoalScreensLink.h"

#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/DialogDeliveries.h"
#include "dialogs/UIShop.h"
#include "hud/HUDRoadPlacement.h"
#include "hud/UIController.h"
#include "progression/GoalDialogsPort.h"

namespace {

bool Shows(const UIMenu* menu) {
    return menu != nullptr && menu->IsOnScreen();
}

} // namespace

bool GoalScreensLink::IsOnScreen(GoalScreen screen) const {
    switch (screen) {
    case GoalScreen::Shop:
        return Shows(UIShop::Instance);
    case GoalScreen::RoadPlacementHud:
        return Shows(HUDRoadPlacement::Instance);
    case GoalScreen::Deliveries:
        return Shows(DialogDeliveries::Instance);
    case GoalScreen::BuildingStatus:
        return Shows(DialogBuildingStatus::Instance);
    case GoalScreen::GoalDescription:
        return GoalDialogsPort::Get().IsTopDialog(GoalDialog::Description);
    case GoalScreen::CardReveal:
        return UIController::Instance != nullptr && UIController::Instance->IsTopDialog("DialogRevealCards");
    }
    // Reached only by a value outside the listed screens, as each case returns by itself.
    return false;
}

int GoalScreensLink::ShopOpenTab() const {
    // A closed or missing shop gives -1, so it cannot be mistaken for an open shop on tab 0.
    return Shows(UIShop::Instance) ? UIShop::Instance->GetOpenTab() : -1;
}

bool GoalScreensLink::IsVariantSelectShowing() const {
    return DialogBuildingStatus::Instance != nullptr &&
           DialogBuildingStatus::Instance->IsVariantSelectShowing();
}
