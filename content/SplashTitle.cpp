/*
 * Copies the splash image's alpha to the title in LateUpdate, keeping the title's own red, green
 * and blue.
 */
#include "content/SplashTitle.h"

void SplashTitle::LateUpdate() {
    platform::Image* splash = m_splash.Get();
    platform::Text* title = m_title.Get();
    if (splash == nullptr || title == nullptr) {
        return;
    }
    title->SetColor(title->GetColor().WithAlpha(splash->GetColor().a));
}
