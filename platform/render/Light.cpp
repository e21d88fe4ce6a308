/*
 * Ties each light's lifetime to the RenderSystem: both constructors register it, and the
 * destructor unregisters it if it still has a system.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/Transform.h"

namespace platform {

Light::Light() {
    RenderSystem::Get().Register(this);
}

// Fields are copied by hand, so a new one must be added here or clones get its default. m_system
// is left out and starts null.
Light::Light(const Light& other)
    : Component(other), Type(other.Type), LightColor(other.LightColor), Intensity(other.Intensity),
      Range(other.Range), Shadows(other.Shadows), ShadowStrength(other.ShadowStrength),
      ShadowBias(other.ShadowBias), ShadowNormalBias(other.ShadowNormalBias),
      ShadowNearPlane(other.ShadowNearPlane), CullingMask(other.CullingMask) {
    RenderSystem::Get().Register(this);
}

Light::~Light() {
    if (m_system != nullptr) {
        m_system->Unregister(this);
    }
}

std::vector<Light*> Light::ActiveLights() {
    RenderSystem* system = RenderSystem::Find();
    return system != nullptr ? system->ActiveLights() : std::vector<Light*>{};
}

Vector3 Light::Direction() const {
    return GetTransform()->Forward();
}

} // namespace platform
