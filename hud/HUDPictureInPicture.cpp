#include "hud/HUDPictureInPicture.h"

void HUDPictureInPicture::Reset() {
    if (IsOnScreen()) {
        HideUiElement(true);
    }
}
