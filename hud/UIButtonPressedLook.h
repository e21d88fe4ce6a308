#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

// Shows a button's pressed sprite on its target image while a finger holds it down.
class UIButtonPressedLook : public platform::Component {
public:
    platform::SpritePtr m_normal;
    platform::SpritePtr m_pressed;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Apply(bool pressed);

    bool m_shownPressed = false;
};
