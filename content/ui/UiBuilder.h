#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/TextAnchor.h"
#include "platform/ui/Sprite.h"

#include <functional>
#include <string>

namespace platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace platform

// Small builders for UI content: rectangles by anchors, sliced images, texts and buttons.
namespace UiBuilder {

constexpr int kBodyFontSize = 24;
constexpr int kButtonFontSize = 28;
constexpr int kHeadingFontSize = 32;
constexpr int kTitleFontSize = 64;
// The ink of text on light panels.
constexpr platform::Color kDarkText{0.12f, 0.16f, 0.24f, 1.0f};

// Fills the anchored area of the parent, inset by `inset` canvas units on every side.
platform::RectTransform* Stretch(const std::string& name, platform::Transform* parent,
                                 platform::Vector2 anchorMin, platform::Vector2 anchorMax,
                                 float inset = 0.0f);
platform::RectTransform* Stretch(const std::string& name, platform::Transform* parent);
// A fixed size at one anchor point.
platform::RectTransform* Fixed(const std::string& name, platform::Transform* parent, platform::Vector2 anchor,
                               platform::Vector2 pivot, platform::Vector2 size, platform::Vector2 position);
platform::Image* AddImage(platform::RectTransform* rect, const platform::SpritePtr& sprite,
                          platform::Color color, bool raycastTarget);
platform::Text* AddText(platform::RectTransform* rect, const std::string& text, int fontSize,
                        platform::TextAnchor alignment, platform::Color color, bool bold = false);
// A button with its pressed look and a centred label (null label for none).
platform::Button* AddButton(platform::RectTransform* rect, const platform::SpritePtr& normal,
                            const platform::SpritePtr& pressed, const std::string& label, int fontSize,
                            std::function<void()> onClick, platform::Text** labelOut = nullptr);

} // namespace UiBuilder
