/*
 * Holds the settings of two kinds of textured graphic, one drawing a sprite in several shapes and
 * one drawing a plain texture. The setters only store values, and BuildMesh and MainTexture read
 * them when called. Both take the sprite from ActiveSprite, so the mesh's texture coordinates and
 * the texture belong to the same sprite.
 */
#pragma once

#include "platform/text/EnumNames.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace platform {

// BuildMesh handles each type by its own case; a new type without one would add no triangles when
// a sprite is set.
enum class ImageType { Simple, Sliced, Tiled, Filled };
PLATFORM_ENUM_MEMBERS(ImageType, Simple, Sliced, Tiled, Filled);

// Methods other than Horizontal and Vertical are built radially, and Radial treats those other
// than Radial90 and Radial180 as a full circle.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
PLATFORM_ENUM_MEMBERS(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360);

// Fill origins by method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: 0 bottom-left,
// 1 top-left, 2 top-right, 3 bottom-right. Radial180 and Radial360: 0 bottom, 1 left, 2 top, 3 right.
class Image : public Graphic {
public:
    const SpritePtr& GetSprite() const { return m_sprite; }
    void SetSprite(SpritePtr sprite) { m_sprite = std::move(sprite); }
    // Drawn instead of the sprite while set.
    const SpritePtr& OverrideSprite() const { return m_overrideSprite; }
    // Setting null brings the ordinary sprite back, as that one is kept untouched.
    void SetOverrideSprite(SpritePtr sprite) { m_overrideSprite = std::move(sprite); }
    // Returns a reference to one of the two members, so it reflects or outlives no later change of
    // owner: copy the pointer to keep the sprite across a setter call.
    const SpritePtr& ActiveSprite() const { return m_overrideSprite ? m_overrideSprite : m_sprite; }

    ImageType Type() const { return m_type; }
    void SetType(ImageType type) { m_type = type; }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    int FillOrigin() const { return m_fillOrigin; }
    // Stored unchecked: radial fills wrap it into 0 to 3, linear fills only compare it with 1.
    void SetFillOrigin(int origin) { m_fillOrigin = origin; }
    float FillAmount() const { return m_fillAmount; }
    // Keeps the amount within 0 to 1, so a part never exceeds the rectangle and a sweep never
    // exceeds its total angle.
    void SetFillAmount(float amount) {
        m_fillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
    }
    bool FillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise) { m_fillClockwise = clockwise; }
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve) { m_preserveAspect = preserve; }
    bool FillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool fill) { m_fillCenter = fill; }

    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    void BuildMesh(UiMesh& mesh) const override;
    std::shared_ptr<Texture> MainTexture() const override;

private:
    void BuildSimple(UiMesh& mesh, platform::Rect rect) const;
    void BuildSliced(UiMesh& mesh, platform::Rect rect) const;
    void BuildTiled(UiMesh& mesh, platform::Rect rect) const;
    void BuildFilled(UiMesh& mesh, platform::Rect rect) const;
    void BuildRadial(UiMesh& mesh, platform::Rect rect) const;
    platform::Rect SpriteUv() const;

    SpritePtr m_sprite;
    SpritePtr m_overrideSprite;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    int m_fillOrigin = 0;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    // Read by BuildSimple alone; the other shapes use the whole rectangle.
    bool m_preserveAspect = false;
    // Matters only to sliced images, where false leaves out the middle cell.
    bool m_fillCenter = true;
};

// An image of a whole texture (or a moving part of it through the UV rectangle).
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { m_texture = std::move(texture); }
    platform::Rect UvRect() const { return m_uvRect; }
    void SetUvRect(platform::Rect uvRect) { m_uvRect = uvRect; }

    void BuildMesh(UiMesh& mesh) const override;
    std::shared_ptr<Texture> MainTexture() const override { return m_texture; }

private:
    std::shared_ptr<Texture> m_texture;
    platform::Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace platform
