#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"
#include "platform/render/PropertyId.h"

#include <memory>
#include <vector>

namespace platform {

class Texture;

enum class PropertyType { Float, Color, Vector, Texture };

struct PropertyValue {
    int Id = 0;
    PropertyType Type = PropertyType::Float;
    // Floats in x; colours as (r, g, b, a).
    Vector4 Value;
    std::shared_ptr<Texture> TextureValue;
};

// Named shader values: what materials, property blocks and the global table hold. A handful of entries
// each, so a flat vector beats a map. Setting a name again replaces its value and type.
class PropertySheet {
public:
    void SetFloat(PropertyId id, float value);
    void SetInt(PropertyId id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetColor(PropertyId id, Color value);
    void SetVector(PropertyId id, Vector4 value);
    void SetTexture(PropertyId id, std::shared_ptr<Texture> texture);

    // Missing entries read as the fallback.
    float GetFloat(PropertyId id, float fallback = 0.0f) const;
    int GetInt(PropertyId id, int fallback = 0) const;
    Color GetColor(PropertyId id, Color fallback = Color::Clear()) const;
    Vector4 GetVector(PropertyId id, Vector4 fallback = {}) const;
    std::shared_ptr<Texture> GetTexture(PropertyId id) const;

    bool Has(PropertyId id) const { return Find(id) != nullptr; }
    const PropertyValue* Find(PropertyId id) const;
    bool Remove(PropertyId id);
    void Clear() { m_values.clear(); }
    bool IsEmpty() const { return m_values.empty(); }
    size_t Count() const { return m_values.size(); }
    const std::vector<PropertyValue>& Values() const { return m_values; }

    // Entries of `overrides` replace or extend ours: how a renderer's block layers over its material.
    void Overlay(const PropertySheet& overrides);

    friend bool operator==(const PropertySheet& a, const PropertySheet& b);

private:
    PropertyValue& Slot(PropertyId id, PropertyType type);

    std::vector<PropertyValue> m_values;
};

} // namespace platform
