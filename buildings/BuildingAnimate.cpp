/*
 * Gives the part animators their shared steps: bounds-checked lookup of a numbered part, lighting
 * through the render control, and angle blending; a missing part comes back as null, which
 * IsActivePart and SetIlluminated accept.
 */
#include "buildings/BuildingAnimate.h"

#include "buildings/BuildingModelRenderer.h"
#include "core/Angle.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"

platform::GameObject* BuildingAnimate::Part(const ExtraModels& extraModels, int index) {
    if (index < 0 || index >= static_cast<int>(extraModels.size())) {
        return nullptr;
    }
    return extraModels[static_cast<size_t>(index)].Get();
}

bool BuildingAnimate::IsActivePart(const platform::GameObject* part) {
    return part != nullptr && part->ActiveInHierarchy();
}

void BuildingAnimate::SetIlluminated(platform::GameObject* part, bool lit) const {
    if (part == nullptr || m_rendererController == nullptr) {
        return;
    }
    if (auto* renderer = part->GetComponent<platform::Renderer>()) {
        m_rendererController->SetExtraModelIlluminated(renderer, lit);
    }
}

// Normalizing the difference picks the short way: from 170 to -170 the -340 becomes 20, so a
// weight of 0.5 gives 180, returned as -180. Angles a full turn apart count as equal and give no
// movement.
platform::Vector3 BuildingAnimate::SwingAngles(platform::Vector3 a0, platform::Vector3 a1, float weight) {
    const auto axis = [weight](float from, float to) {
        return Angle::Normalize(from + Angle::Normalize(Angle::Normalize(to - from) * weight));
    };
    return {axis(a0.x, a1.x), axis(a0.y, a1.y), axis(a0.z, a1.z)};
}
