#pragma once

#include "content/ui/UiBuilder.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/TextAnchor.h"

namespace platform {
class GameObject;
class RectTransform;
class Transform;
} // namespace platform

// The engine names the HUD content files build their widgets with; `using namespace UiContentNames;`
// brings them and the UI builders in.
namespace UiContentNames {
using platform::Color;
using platform::GameObject;
using platform::RectTransform;
using platform::TextAnchor;
using platform::Transform;
using platform::Vector2;
using namespace UiBuilder;
} // namespace UiContentNames
