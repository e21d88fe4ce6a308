/*
 * Small factories from which the menus are put together. Stretch and Fixed create a child object
 * with a rect; AddImage, AddText and AddButton then add components to a rect made that way.
 * AddButton builds on the others, with its image on the given rect and its label on a child. The
 * returned pointers serve further set-up, while the objects themselves belong to the scene.
 */
#include "content/ui/UiBuilder.h"

#include "hud/UIButtonPressedLook.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <algorithm>

using platform::Vector2;

namespace {

// Below this a fitted label stops being readable at arm's length.
constexpr int kMinFittedFontSize = 11;

} // namespace

namespace UiBuilder {

platform::RectTransform* Stretch(const std::string& name, platform::Transform* parent, Vector2 anchorMin,
                                 Vector2 anchorMax, float inset) {
    auto* rect = platform::GameObject::Create(name, parent)->AddComponent<platform::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    // The inset moves all four edges inwards: with 8, an area of 100 x 50 between the anchors
    // gives a rect of 84 x 34.
    rect->SetOffsetMin(Vector2(inset, inset));
    rect->SetOffsetMax(Vector2(-inset, -inset));
    return rect;
}

platform::RectTransform* Stretch(const std::string& name, platform::Transform* parent) {
    return Stretch(name, parent, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
}

platform::RectTransform* Fixed(const std::string& name, platform::Transform* parent, Vector2 anchor,
                               Vector2 pivot, Vector2 size, Vector2 position) {
    auto* rect = platform::GameObject::Create(name, parent)->AddComponent<platform::RectTransform>();
    // With both anchors on one point the parent's size no longer affects the rect's. The position
    // is then the distance from that point to the pivot.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

platform::Image* AddImage(platform::RectTransform* rect, const platform::SpritePtr& sprite,
                          platform::Color color, bool raycastTarget) {
    auto* image = rect->GetGameObject()->AddComponent<platform::Image>();
    image->SetSprite(sprite);
    // The null test has to come first, as callers pass no sprite for plain areas. The left border
    // alone stands for all four, so a sprite meant to be sliced needs one there.
    image->SetType(sprite && sprite->Border().x > 0.0f ? platform::ImageType::Sliced
                                                       : platform::ImageType::Simple);
    image->SetColor(color);
    image->SetRaycastTarget(raycastTarget);
    return image;
}

platform::Text* AddText(platform::RectTransform* rect, const std::string& text, int fontSize,
                        platform::TextAnchor alignment, platform::Color color, bool bold) {
    auto* label = rect->GetGameObject()->AddComponent<platform::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(alignment);
    label->SetColor(color);
    label->SetStyle(bold ? platform::FontStyle::Bold : platform::FontStyle::Normal);
    // A tap on a label therefore reaches the button or panel under it.
    label->SetRaycastTarget(false);
    // A text longer than its box (a long name, a narrow portrait window) shrinks to fit rather than spill.
    label->SetResizeTextForBestFit(true);
    // Whole-number arithmetic: size 24 may shrink to 72 / 5 = 14, while size 16 would give 9 and
    // is held at 11.
    label->SetResizeTextMinSize(std::max(kMinFittedFontSize, fontSize * 3 / 5));
    return label;
}

platform::Button* AddButton(platform::RectTransform* rect, const platform::SpritePtr& normal,
                            const platform::SpritePtr& pressed, const std::string& label, int fontSize,
                            std::function<void()> onClick, platform::Text** labelOut) {
    // White leaves the sprite's own colours unchanged, and the raycast target is what makes the
    // button receive taps.
    platform::Image* image = AddImage(rect, normal, platform::Color::White(), true);
    auto* button = rect->GetGameObject()->AddComponent<platform::Button>();
    button->SetTargetGraphic(image);
    button->OnClick().Subscribe(std::move(onClick));
    auto* look = rect->GetGameObject()->AddComponent<UIButtonPressedLook>();
    look->m_normal = normal;
    look->m_pressed = pressed;
    // An empty label creates no text object unless the caller asks for the pointer, as the message
    // box does to set its text later.
    if (!label.empty() || labelOut != nullptr) {
        platform::Text* text = AddText(Stretch("Label", rect->GetTransform()), label, fontSize,
                                       platform::TextAnchor::MiddleCenter, platform::Color::White(), true);
        if (labelOut != nullptr) {
            *labelOut = text;
        }
    }
    return button;
}

} // namespace UiBuilder
