#pragma once

#include "dialogs/DialogGoalComplete.h"
#include "dialogs/DialogGoalDescription.h"
#include "hud/UIController.h"
#include "hud/UIMenu.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "support/MenuScenario.h"
#include "support/Scenario.h"

namespace scenario {

inline bool IsTaskDialogOnTop() {
    const UIMenu* top = UIController::Instance != nullptr ? UIController::Instance->TopDialog() : nullptr;
    return top != nullptr && (top == DialogGoalDescription::Instance || top == DialogGoalComplete::Instance);
}

// A player's tap on the button of the task dialog on top (the description's OK, the task-complete dialog's
// Collect); true when it tapped. It taps only a button nothing covers (the advisor's box may), and not while
// an earlier scripted gesture still plays, so called from a RunUntil condition it reads every task dialog
// once as it opens.
inline bool TapTaskDialog(Scenario& scenario) {
    if (scenario.Input().Playhead() < scenario.Input().Length() || UIController::Instance == nullptr) {
        return false;
    }
    const UIMenu* top = UIController::Instance->TopDialog();
    if (!IsTaskDialogOnTop() || !top->IsInUse()) {
        return false;
    }
    const platform::Transform* ok = top->GetTransform()->Find("Panel/Ok");
    const auto* button = ok != nullptr ? ok->GetComponent<platform::Button>() : nullptr;
    if (button == nullptr) {
        return false;
    }
    const platform::Vector2 centre = menutest::MenuScenario::ScreenCentre(*button);
    const auto hit = platform::UiSystem::Current().Raycast(centre);
    if (!hit || hit->Target->GetGameObject() != button->GetGameObject()) {
        return false;
    }
    scenario.Script().Tap(centre);
    return true;
}

// Waits for the next task dialog, taps its button and waits until it has closed; false when none opens
// within maxFrames or it stays open.
inline bool ReadTaskDialog(Scenario& scenario, int maxFrames = 600) {
    return scenario.RunUntil([&scenario] { return TapTaskDialog(scenario); }, maxFrames) &&
           scenario.RunUntil([] { return !IsTaskDialogOnTop(); }, 60);
}

} // namespace scenario
