#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"
#include "progression/GoalDialogsPort.h"
#include "progression/GoalScreensPort.h"

#include <string>

// The goal manager's view: its task dialogs, the progress alert, the task button's label and the coin
// reward's label; and what the goal scripts ask of the screens. A scene singleton.
class GoalDialogsView : public platform::SceneSingleton<GoalDialogsView, platform::Component, GoalDialogsPort,
                                                        GoalScreensPort> {
public:
    static constexpr float kRewardLabelLife = 1.0f;

    // Template of the rising reward label (carrying a UIInGameCollect).
    std::string m_rewardLabelPrefab;

    bool IsTopDialog(GoalDialog dialog) const override;
    void OpenStatus() override;
    void OpenDescription(Goal& goal) override;
    void OpenComplete(Goal& goal) override;
    const Goal* CompleteHead() const override;
    void Close(GoalDialog dialog, bool instant) override;
    void ShowProgressAlert(Goal& goal) override;
    void HideProgressAlert(bool instant) override;
    void SetGoalButton(std::string_view text, bool isNew) override;
    void ShowRewardLabel(std::string_view richText, platform::Vector3 worldPos) override;
    void ClearRewardLabels() override;

    bool IsOnScreen(GoalScreen screen) const override;
    int ShopOpenTab() const override;
    bool IsVariantSelectShowing() const override;

    static const char* MenuNameOf(GoalDialog dialog);
};
