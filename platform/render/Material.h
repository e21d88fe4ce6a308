#pragma once

#include "platform/math/Color.h"
#include "platform/render/PropertySheet.h"
#include "platform/render/Shader.h"

#include <memory>
#include <string>

namespace platform {

class Texture;

// A shader with its property values. Materials are shared between renderers through shared_ptr; per-object
// variation belongs in property blocks, never in material copies.
class Material {
public:
    static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader, std::string name = {});
    // A new material with the source's shader, queue and properties (an independent copy).
    static std::shared_ptr<Material> Copy(const Material& source);

    explicit Material(std::shared_ptr<Shader> shader, std::string name = {});

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::shared_ptr<Shader>& GetShader() const { return m_shader; }
    void SetShader(std::shared_ptr<Shader> shader);

    // The shader's queue until one is set; SetRenderQueue(-1) returns to it.
    int RenderQueue() const;
    void SetRenderQueue(int queue);
    bool IsTransparent() const { return RenderQueue() > kRenderQueueLastOpaque; }
    void SetTransparent(bool transparent) {
        SetRenderQueue(transparent ? kRenderQueueTransparent : kRenderQueueGeometry);
    }

    void SetColor(PropertyId id, Color value) { m_properties.SetColor(id, value); }
    void SetFloat(PropertyId id, float value) { m_properties.SetFloat(id, value); }
    void SetInt(PropertyId id, int value) { m_properties.SetInt(id, value); }
    void SetVector(PropertyId id, Vector4 value) { m_properties.SetVector(id, value); }
    void SetTexture(PropertyId id, std::shared_ptr<Texture> texture) {
        m_properties.SetTexture(id, std::move(texture));
    }
    Color GetColor(PropertyId id) const { return m_properties.GetColor(id); }
    float GetFloat(PropertyId id) const { return m_properties.GetFloat(id); }
    int GetInt(PropertyId id) const { return m_properties.GetInt(id); }
    Vector4 GetVector(PropertyId id) const { return m_properties.GetVector(id); }
    std::shared_ptr<Texture> GetTexture(PropertyId id) const { return m_properties.GetTexture(id); }
    bool HasProperty(PropertyId id) const { return m_properties.Has(id); }

    // "_Color", the main colour most shaders read.
    Color MainColor() const { return GetColor(kMainColor); }
    void SetMainColor(Color value) { SetColor(kMainColor, value); }

    const PropertySheet& Properties() const { return m_properties; }

    static constexpr const char* kMainColor = "_Color";

private:
    std::shared_ptr<Shader> m_shader;
    std::string m_name;
    int m_renderQueue = -1;
    PropertySheet m_properties;
};

} // namespace platform
