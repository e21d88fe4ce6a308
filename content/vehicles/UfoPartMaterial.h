#pragma once

#include "platform/scene/Component.h"
#include "render/ShaderType.h"

// Gives a part of the saucer its material when the saucer first wakes: the saucer is assembled with the
// scene, before the shared materials exist.
class UfoPartMaterial : public platform::Component {
public:
    ShaderType m_shaderType = ShaderType::Standard;
    bool m_opaque = true;
    float m_alpha = 1.0f;

protected:
    void Awake() override;
};
