#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The game's name on the boot splash. Boot fades only the splash image, so the name follows that image's
// alpha every frame and leaves with it.
class SplashTitle : public platform::Component {
public:
    void SetSplash(platform::Image* splash) { m_splash = splash; }
    void SetTitle(platform::Text* title) { m_title = title; }

    void LateUpdate() override;

private:
    platform::Ref<platform::Image> m_splash;
    platform::Ref<platform::Text> m_title;
};
