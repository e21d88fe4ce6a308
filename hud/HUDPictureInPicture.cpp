#include "hud/HUDPictureInPicture.h"

#include "platform/scene/SingletonGuard.h"

void HUDPictureInPicture::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "HUDPictureInPicture");
}

void HUDPictureInPicture::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

void HUDPictureInPicture::Reset() {
    if (IsOnScreen()) {
        HideUiElement(true);
    }
}
