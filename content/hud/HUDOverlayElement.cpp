/*
 * Turns a game object into a named overlay element by attaching a UIElement and setting its
 * category and animations.
 */
#include "content/hud/HUDOverlayElement.h"

#include "hud/UIMenu.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UIElement.h"

platform::UIElement* AddHUDOverlayElement(platform::GameObject& object, const std::string& name,
                                          float fadeSeconds) {
    auto* element = object.AddComponent<platform::UIElement>();
    element->SetName(name);
    element->SetCategory(std::string(UIMenu::CategoryOverlay));
    // One fade serves both directions, so showing and hiding each last fadeSeconds.
    platform::UIAnimation fade;
    fade.Kind = platform::UIAnimationKind::Fade;
    fade.Duration = fadeSeconds;
    element->SetInAnimations({fade});
    element->SetOutAnimations({fade});
    return element;
}
