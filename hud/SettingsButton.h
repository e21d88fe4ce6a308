#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Image;
}

// The HUD button that is the back key in a release build and the debug button with test features.
class SettingsButton : public platform::Component {
public:
    platform::Ref<platform::Image> m_debugIcon;
    platform::Ref<platform::Image> m_backIcon;

    void OnClick();

protected:
    void Awake() override;
};
