#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"

#include <string>

namespace platform {
class GameObject;
class Image;
class Text;
class TweenAnimation;
} // namespace platform

// The task button of the HUD: its label, and a highlight when a new task arrives; a tap opens the task list
// (in the tutorial, the running task's description). A scene singleton.
class UIButtonGoal : public platform::SceneSingleton<UIButtonGoal, UIMenu> {
public:
    platform::Ref<platform::Text> m_buttonText;
    platform::Ref<platform::Image> m_backgroundImage;
    platform::Ref<platform::GameObject> m_newGoalIcon;
    platform::SpritePtr m_standardSprite;
    platform::SpritePtr m_newGoalSprite;
    platform::Ref<platform::TweenAnimation> m_newTween;

    void SetText(const std::string& text, bool isNew);
    void OnClicked();
};
