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
    // Folds the boxes under the part into one mesh on it (they share one material): a model, or a piece
    // of one that moves or switches on its own, draws once instead of once per box.
    static platform::GameObject* Merge(platform::GameObject* part);
};
