#pragma once

#include <string>

namespace platform {
class GameObject;
class UIElement;
} // namespace platform

// A named element of the HUD's overlay category that fades in and out, so UIController and the HUD modes
// can switch the piece by its name.
platform::UIElement* AddHUDOverlayElement(platform::GameObject& object, const std::string& name,
                                          float fadeSeconds = 0.2f);
