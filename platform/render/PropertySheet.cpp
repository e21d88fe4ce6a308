/*
 * Stores shader values in a flat vector with at most one entry per id, found by linear search.
 * Setters go through Slot, which finds or adds the entry and stamps its type, then overwrite both
 * the vector and the texture part so that nothing of an earlier value lingers. Getters go through
 * Find, and the numeric ones accept an entry of any type but Texture.
 */
#include "platform/render/PropertySheet.h"

#include "platform/render/Texture.h"

#include <algorithm>
#include <cassert>

namespace platform {

// An existing entry keeps its old contents apart from the type, so callers must write both value
// parts. The reference is good only until another entry is added, which can move the vector's
// storage.
PropertyValue& PropertySheet::Slot(PropertyId id, PropertyType type) {
    assert(id.IsValid() && "shader property id 0 names no property");
    for (PropertyValue& value : m_values) {
        if (value.Id == id.Value()) {
            value.Type = type;
            return value;
        }
    }
    PropertyValue& added = m_values.emplace_back();
    added.Id = id.Value();
    added.Type = type;
    return added;
}

void PropertySheet::SetFloat(PropertyId id, float value) {
    PropertyValue& slot = Slot(id, PropertyType::Float);
    // The unused components are zeroed because operator== compares all four.
    slot.Value = {value, 0.0f, 0.0f, 0.0f};
    slot.TextureValue.reset();
}

void PropertySheet::SetColor(PropertyId id, Color value) {
    PropertyValue& slot = Slot(id, PropertyType::Color);
    slot.Value = value.ToVector4();
    slot.TextureValue.reset();
}

void PropertySheet::SetVector(PropertyId id, Vector4 value) {
    PropertyValue& slot = Slot(id, PropertyType::Vector);
    slot.Value = value;
    slot.TextureValue.reset();
}

void PropertySheet::SetTexture(PropertyId id, std::shared_ptr<Texture> texture) {
    PropertyValue& slot = Slot(id, PropertyType::Texture);
    slot.Value = {};
    // A null texture still makes an entry: Has returns true while GetTexture returns null.
    slot.TextureValue = std::move(texture);
}

const PropertyValue* PropertySheet::Find(PropertyId id) const {
    for (const PropertyValue& value : m_values) {
        if (value.Id == id.Value()) {
            return &value;
        }
    }
    return nullptr;
}

float PropertySheet::GetFloat(PropertyId id, float fallback) const {
    const PropertyValue* value = Find(id);
    // A colour or vector entry reads as its first component: (2, 5, 0, 1) gives 2.
    return value != nullptr && value->Type != PropertyType::Texture ? value->Value.x : fallback;
}

int PropertySheet::GetInt(PropertyId id, int fallback) const {
    const PropertyValue* value = Find(id);
    // Integers are stored as floats, so they are exact up to 16777216, and 16777217 reads back as
    // 16777216. The cast drops fractions: 2.7 gives 2.
    return value != nullptr && value->Type != PropertyType::Texture ? static_cast<int>(value->Value.x)
                                                                    : fallback;
}

Color PropertySheet::GetColor(PropertyId id, Color fallback) const {
    const PropertyValue* value = Find(id);
    return value != nullptr && value->Type != PropertyType::Texture ? Color::FromVector4(value->Value)
                                                                    : fallback;
}

Vector4 PropertySheet::GetVector(PropertyId id, Vector4 fallback) const {
    const PropertyValue* value = Find(id);
    return value != nullptr && value->Type != PropertyType::Texture ? value->Value : fallback;
}

std::shared_ptr<Texture> PropertySheet::GetTexture(PropertyId id) const {
    const PropertyValue* value = Find(id);
    // No type check is needed, since the numeric setters reset the texture and such entries give
    // null.
    return value != nullptr ? value->TextureValue : nullptr;
}

bool PropertySheet::Remove(PropertyId id) {
    return std::erase_if(m_values, [&](const PropertyValue& value) { return value.Id == id.Value(); }) > 0;
}

void PropertySheet::Overlay(const PropertySheet& overrides) {
    for (const PropertyValue& value : overrides.m_values) {
        // Overlaying b = 5, c = 7 on a = 1, b = 2 leaves a = 1, b = 5, c = 7. The type comes along
        // with the value, and textures are shared.
        PropertyValue& slot = Slot(value.Id, value.Type);
        slot.Value = value.Value;
        slot.TextureValue = value.TextureValue;
    }
}

bool operator==(const PropertySheet& a, const PropertySheet& b) {
    if (a.m_values.size() != b.m_values.size()) {
        return false;
    }
    // Ids are unique within a sheet, so with equal sizes, finding each entry of one in the other
    // is enough and order does not matter. Textures compare by pointer, and a NaN component makes
    // even identical sheets unequal.
    for (const PropertyValue& value : a.m_values) {
        const PropertyValue* other = b.Find(value.Id);
        if (other == nullptr || other->Type != value.Type || other->TextureValue != value.TextureValue ||
            !(other->Value.x == value.Value.x && other->Value.y == value.Value.y &&
              other->Value.z == value.Value.z && other->Value.w == value.Value.w)) {
            return false;
        }
    }
    return true;
}

} // namespace platform
