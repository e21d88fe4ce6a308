/*
 * Carries the goal manager's requests to the scene's dialogs, alert, button and floating labels,
 * and answers its questions about what is showing. Dialogs are named by a GoalDialog value, which
 * MenuNameOf turns into the menu name the UI controller works with. Screen queries go the other
 * way and read the live singletons. The only thing handed over for longer use is a
 * GoalProgressReader, through which the alert follows a goal. Where a singleton is looked up here
 * and is missing, the request is dropped or a neutral answer is returned, so callers need no
 * checks of their own.
 */
#include "dialogs/GoalDialogsView.h"

#include "buildings/DialogOpenerPort.h"
#include "core/Entity.h"
#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/DialogDeliveries.h"
#include "dialogs/DialogGoalComplete.h"
#include "dialogs/DialogGoalDescription.h"
#include "dialogs/DialogGoalStatus.h"
#include "dialogs/UIShop.h"
#include "hud/HUDGoalProgressAlert.h"
#include "hud/HUDRoadPlacement.h"
#include "hud/UIButtonGoal.h"
#include "hud/UIController.h"
#include "hud/UIInGameManager.h"
#include "platform/scene/GameObject.h"
#include "progression/Goal.h"
#include "progression/GoalData.h"

#include <memory>

namespace {

// The progress alert's reading of a live goal; neutral once the goal has gone.
class GoalProgressReader final : public GoalProgress {
public:
    // The reader keeps a Ref instead of a plain pointer because the alert shares ownership of the
    // reader and may hold it longer than the goal lives. Each getter therefore tests the Ref again
    // and reads the goal's present state, not a copy made when the alert opened.
    explicit GoalProgressReader(Goal& goal) : m_goal(&goal) {}

    std::string Title() const override {
        const GoalData* data = Data();
        return data != nullptr ? data->m_title : std::string();
    }
    int Count() const override { return m_goal ? m_goal->ProgressCount() : 0; }
    int PrevCount() const override { return m_goal ? m_goal->ProgressCountBefore() : 0; }
    int Target() const override { return m_goal ? m_goal->TargetCount() : 0; }
    int RewardCoins() const override {
        const GoalData* data = Data();
        return data != nullptr ? data->m_reward.m_coins : 0;
    }
    bool RewardIsTruck() const override {
        const GoalData* data = Data();
        return data != nullptr && Entity::IsRewardDeliveryTruck(data->m_reward.m_delivery);
    }
    int ActionType() const override {
        const GoalAction* action = Action();
        return action != nullptr ? static_cast<int>(action->type) : 0;
    }
    int ActionY() const override {
        const GoalAction* action = Action();
        return action != nullptr ? action->y : 0;
    }
    float TimeRemaining() const override { return m_goal ? m_goal->GetTimeRemaining() : 0.0f; }

private:
    const GoalData* Data() const { return m_goal ? m_goal->GetGoalData() : nullptr; }
    const GoalAction* Action() const {
        // The pointer leads into the optional that CurrentAction hands out, so callers read a
        // field from it at once and do not keep it.
        return m_goal && m_goal->CurrentAction().has_value() ? &*m_goal->CurrentAction() : nullptr;
    }

    platform::Ref<Goal> m_goal;
};

// Accepts null, so callers can pass a singleton's Instance directly; a menu missing from the scene
// counts as not on screen.
bool OnScreen(const UIMenu* menu) {
    return menu != nullptr && menu->IsOnScreen();
}

} // namespace

const char* GoalDialogsView::MenuNameOf(GoalDialog dialog) {
    switch (dialog) {
    case GoalDialog::Status:
        return DialogGoalStatus::kMenuName;
    case GoalDialog::Description:
        return DialogGoalDescription::kMenuName;
    case GoalDialog::Complete:
        return DialogGoalComplete::kMenuName;
    }
    // Reached only by a value outside the listed dialogs. The switch has no default, so a new
    // GoalDialog needs its own case above.
    return "";
}

bool GoalDialogsView::IsTopDialog(GoalDialog dialog) const {
    return UIController::Instance != nullptr && UIController::Instance->IsTopDialog(MenuNameOf(dialog));
}

void GoalDialogsView::OpenStatus() {
    // The last test makes a repeated request harmless while the status dialog is already on top.
    // If another dialog covers it, the test passes and the controller is asked to open it again.
    if (UIController::Instance != nullptr && DialogGoalStatus::Instance != nullptr &&
        !IsTopDialog(GoalDialog::Status)) {
        UIController::Instance->OpenDialog(DialogGoalStatus::kMenuName, false);
    }
}

void GoalDialogsView::OpenDescription(Goal& goal) {
    DialogGoalDescription::Show(goal);
}

void GoalDialogsView::OpenComplete(Goal& goal) {
    DialogGoalComplete::Show(goal);
}

// Null means there is no dialog in the scene or that its Head is null; the two cases look the same
// to the caller.
const Goal* GoalDialogsView::CompleteHead() const {
    return DialogGoalComplete::Instance != nullptr ? DialogGoalComplete::Instance->Head() : nullptr;
}

void GoalDialogsView::Close(GoalDialog dialog, bool instant) {
    // Only a dialog on top closes: the controller refuses one covered by another.
    if (IsTopDialog(dialog)) {
        // Instance needs no null test here, because IsTopDialog returns true only when the
        // controller exists.
        UIController::Instance->CloseDialog(MenuNameOf(dialog), instant);
    }
}

void GoalDialogsView::ShowProgressAlert(Goal& goal) {
    if (HUDGoalProgressAlert::Instance != nullptr) {
        HUDGoalProgressAlert::Instance->Show(std::make_shared<GoalProgressReader>(goal));
    }
}

void GoalDialogsView::HideProgressAlert(bool instant) {
    if (HUDGoalProgressAlert::Instance != nullptr) {
        HUDGoalProgressAlert::Instance->Hide(instant);
    }
}

void GoalDialogsView::SetGoalButton(std::string_view text, bool isNew) {
    if (UIButtonGoal::Instance != nullptr) {
        UIButtonGoal::Instance->SetText(std::string(text), isNew);
    }
}

void GoalDialogsView::ShowRewardLabel(std::string_view richText, platform::Vector3 worldPos) {
    if (UIInGameManager::Instance == nullptr || m_rewardLabelPrefab.empty()) {
        return;
    }
    // The game object passed here marks the label's owner. ClearRewardLabels despawns by that same
    // object, so both calls must keep using the same one or labels would be left behind.
    UIInGameManager::Instance->SpawnText(m_rewardLabelPrefab, GetGameObject(), richText, worldPos,
                                         platform::Vector3(0.0f, 1.0f, 0.0f), kRewardLabelLife);
}

void GoalDialogsView::ClearRewardLabels() {
    if (UIInGameManager::Instance != nullptr) {
        UIInGameManager::Instance->DespawnAllOwnedBy(GetGameObject());
    }
}

bool GoalDialogsView::IsOnScreen(GoalScreen screen) const {
    switch (screen) {
    case GoalScreen::Shop:
        return OnScreen(UIShop::Instance);
    case GoalScreen::RoadPlacementHud:
        return OnScreen(HUDRoadPlacement::Instance);
    case GoalScreen::Deliveries:
        return OnScreen(DialogDeliveries::Instance);
    case GoalScreen::BuildingStatus:
        return OnScreen(DialogBuildingStatus::Instance);
    case GoalScreen::GoalDescription:
        return OnScreen(DialogGoalDescription::Instance);
    case GoalScreen::CardReveal:
        // The card reveal is asked about by its id through the opener port, not through a
        // singleton as in the other cases.
        return DialogOpenerPort::Get().IsOnScreen(DialogId::RevealCards);
    }
    return false;
}

int GoalDialogsView::ShopOpenTab() const {
    // A shop that exists but is off screen also gives -1, so a tab left open in it is not reported
    // as showing.
    return OnScreen(UIShop::Instance) ? UIShop::Instance->GetOpenTab() : -1;
}

bool GoalDialogsView::IsVariantSelectShowing() const {
    const DialogBuildingStatus* status = DialogBuildingStatus::Instance;
    // OnScreen comes first because it also rejects null, which makes the call after it valid.
    return OnScreen(status) && status->IsVariantSelectShowing();
}
