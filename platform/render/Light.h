#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

namespace platform {

class RenderSystem;

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

// A scene light. A directional light shines along its transform's +Z.
class Light : public Component {
public:
    Light();
    Light(const Light& other);
    ~Light() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Light>(*this); }

    // Enabled lights on active objects, in creation order.
    static std::vector<Light*> ActiveLights();

    LightType Type = LightType::Directional;
    Color LightColor = Color::White();
    float Intensity = 1.0f;
    // Point lights only.
    float Range = 10.0f;
    LightShadows Shadows = LightShadows::None;
    float ShadowStrength = 1.0f;
    float ShadowBias = 0.05f;
    float ShadowNormalBias = 0.4f;
    float ShadowNearPlane = 0.2f;
    int CullingMask = -1;

    Vector3 Direction() const;

private:
    friend class RenderSystem;

    RenderSystem* m_system = nullptr;
};

} // namespace platform
