#pragma once

#include "platform/math/Color32.h"
#include "platform/math/Vector3.h"

namespace platform {
class GameObject;
class Transform;
} // namespace platform

// Low-poly models made of vertex-coloured boxes, one child object per box, with the shared general-purpose
// material when the materials are ready.
struct BoxModel {
    static platform::GameObject* Root(const char* name);
    static platform::GameObject* AddBox(platform::Transform* parent, const char* name, platform::Vector3 size,
                                        platform::Color32 color, platform::Vector3 center);
};
