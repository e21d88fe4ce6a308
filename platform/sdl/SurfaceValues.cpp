/*
 * Works out the values a mesh draw uses. Resolve picks the shader family from the shader's name,
 * then reads each property through a Lookup over three property sheets; a property that is missing
 * or of the wrong type leaves the default already in the result. The texture in the result is a
 * plain pointer that does not keep the texture alive.
 */
#include "platform/sdl/SurfaceValues.h"

#include "platform/render/Material.h"
#include "platform/render/PropertySheet.h"

#include <array>

namespace platform::sdl {

namespace {

const PropertyId kMainColor{"_Color"};
const PropertyId kTint{"_TintColor"};
const PropertyId kLandscapeTint{"_LandscapeTintColor"};
const PropertyId kSunColor{"_SunColor"};
const PropertyId kKey1{"_KeyColor1"};
const PropertyId kKey2{"_KeyColor2"};
const PropertyId kIllum1{"_IllumColor1"};
const PropertyId kIllum2{"_IllumColor2"};
const PropertyId kEnableSun{"_EnableSun"};
const PropertyId kAlpha{"_Alpha"};
const PropertyId kColorMap{"_ColorMap"};
const PropertyId kMainTex{"_MainTex"};

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

class Lookup {
public:
    // The array order is the precedence: block, material, globals. Any of the three may be null
    // and is then skipped.
    Lookup(const Material* material, const PropertySheet* block, const PropertySheet* globals)
        : m_sheets{block, material != nullptr ? &material->Properties() : nullptr, globals} {}

    // The first sheet that has the id wins whatever the type of its value. A float stored as
    // "_ColorMap" in the block therefore hides a texture of that name in the material, and
    // ReadTexture gives null.
    const PropertyValue* Find(PropertyId id) const {
        for (const PropertySheet* sheet : m_sheets) {
            if (sheet == nullptr) {
                continue;
            }
            if (const PropertyValue* value = sheet->Find(id)) {
                return value;
            }
        }
        return nullptr;
    }
    // Accepts every type but a texture, while the float overload below insists on Float; on a
    // mismatch both leave out untouched, which is how defaults survive.
    void Read(PropertyId id, Color& out) const {
        if (const PropertyValue* value = Find(id); value != nullptr && value->Type != PropertyType::Texture) {
            out = Color::FromVector4(value->Value);
        }
    }
    void Read(PropertyId id, float& out) const {
        if (const PropertyValue* value = Find(id); value != nullptr && value->Type == PropertyType::Float) {
            out = value->Value.x;
        }
    }
    const Texture* ReadTexture(PropertyId id) const {
        const PropertyValue* value = Find(id);
        return value != nullptr && value->Type == PropertyType::Texture ? value->TextureValue.get() : nullptr;
    }

private:
    std::array<const PropertySheet*, 3> m_sheets;
};

} // namespace

// The order of the tests decides names that match several: "Unlit/Combo" is LitKeyed because the
// keyed test comes before the unlit one, and "Hidden/Unlit" is Invisible. Matching is
// case-sensitive, and a name that matches nothing, even an empty one, is Lit.
ShaderFamily FamilyOfShader(std::string_view shaderName) {
    if (shaderName.starts_with("Hidden/")) {
        return ShaderFamily::Invisible;
    }
    if (shaderName.starts_with("Flat/")) {
        return ShaderFamily::Flat;
    }
    if (Contains(shaderName, "Combo") || Contains(shaderName, "SelfIllum")) {
        return ShaderFamily::LitKeyed;
    }
    if (Contains(shaderName, "Unlit") || shaderName.starts_with("UI/") ||
        shaderName.starts_with("Sprites/") || shaderName.starts_with("Particles/")) {
        return ShaderFamily::Unlit;
    }
    return ShaderFamily::Lit;
}

SurfaceValues SurfaceValues::Resolve(const Material* material, const PropertySheet* block,
                                     const PropertySheet* globals) {
    SurfaceValues values;
    // With no material or no shader the family stays Lit, and the block and globals are still
    // read.
    if (material != nullptr && material->GetShader() != nullptr) {
        values.Family = FamilyOfShader(material->GetShader()->Name());
    }
    const Lookup lookup(material, block, globals);
    lookup.Read(kMainColor, values.MainColor);
    lookup.Read(kTint, values.Tint);
    lookup.Read(kLandscapeTint, values.LandscapeTint);
    lookup.Read(kSunColor, values.SunColor);
    lookup.Read(kKey1, values.Key1);
    lookup.Read(kKey2, values.Key2);
    lookup.Read(kIllum1, values.Illum1);
    lookup.Read(kIllum2, values.Illum2);
    lookup.Read(kEnableSun, values.EnableSun);
    lookup.Read(kAlpha, values.Alpha);
    values.MainTexture = lookup.ReadTexture(kColorMap);
    // Also reached when "_ColorMap" is present but holds a null texture or another type.
    if (values.MainTexture == nullptr) {
        values.MainTexture = lookup.ReadTexture(kMainTex);
    }
    // Must follow the reads, since it overrides an "_EnableSun" found in any sheet.
    if (values.Family == ShaderFamily::Unlit) {
        values.EnableSun = 0.0f;
    }
    return values;
}

} // namespace platform::sdl
