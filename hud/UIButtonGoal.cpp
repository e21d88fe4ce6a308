/*
 * Sets the task button's label and look, and passes a tap on to the goal manager and then the
 * assistant, each only if it exists.
 */
#include "hud/UIButtonGoal.h"

#include "core/AudioManager.h"
#include "hud/HUDAssistant.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/GoalManager.h"

void UIButtonGoal::SetText(const std::string& text, bool isNew) {
    if (platform::Text* label = m_buttonText.Get()) {
        label->SetText(text);
    }
    if (platform::Image* background = m_backgroundImage.Get()) {
        // A text that is not new puts the standard sprite back, which ends the highlight of an
        // earlier one.
        background->SetSprite(isNew ? m_newGoalSprite : m_standardSprite);
    }
    if (isNew) {
        if (platform::TweenAnimation* tween = m_newTween.Get()) {
            tween->Restart();
        }
    }
}

void UIButtonGoal::OnClicked() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnButtonGoal();
    }
    if (HUDAssistant::Instance != nullptr) {
        HUDAssistant::Instance->OnTasksOpened();
    }
}
