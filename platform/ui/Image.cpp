/*
 * Turns a rectangle, a sprite and the fill settings into coloured, textured triangles. BuildMesh
 * picks one builder by image type, and that builder appends quads or, for radial fills, one
 * polygon to the caller's mesh. The builders work in local rectangle coordinates, with y growing
 * upwards, and take texture coordinates from SpriteUv, so a sprite that covers only part of its
 * texture works in all of them. Radial fills first get a centre, a start angle and a total angle
 * from Radial, then cut the rectangle's outline with rays from that centre.
 */
#include "platform/ui/Image.h"

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

Vector2 MinOf(Rect r) {
    return {r.x, r.y};
}
Vector2 MaxOf(Rect r) {
    return {r.x + r.width, r.y + r.height};
}

// Maps a point of `rect` to the matching point of `uv`.
Vector2 UvAt(Rect rect, Rect uv, Vector2 point) {
    // A rectangle without width or height maps to the start of the UV range instead of dividing by
    // zero.
    const float u = rect.width != 0.0f ? (point.x - rect.x) / rect.width : 0.0f;
    const float v = rect.height != 0.0f ? (point.y - rect.y) / rect.height : 0.0f;
    return {uv.x + uv.width * u, uv.y + uv.height * v};
}

// Where a ray from `origin` (inside or on the rectangle) leaves it.
Vector2 RayExit(Rect rect, Vector2 origin, Vector2 direction) {
    // Each side the ray heads for gives a distance, and the smallest one is the side hit first.
    // From the centre of a 100 by 50 rectangle, direction (1, 0) gives t = 50, on the right edge.
    float t = Mathf::Infinity;
    // Components close to zero are left out: the ray runs alongside those sides, and the division
    // would blow up.
    if (direction.x > 1e-6f) {
        t = std::min(t, (rect.x + rect.width - origin.x) / direction.x);
    } else if (direction.x < -1e-6f) {
        t = std::min(t, (rect.x - origin.x) / direction.x);
    }
    if (direction.y > 1e-6f) {
        t = std::min(t, (rect.y + rect.height - origin.y) / direction.y);
    } else if (direction.y < -1e-6f) {
        t = std::min(t, (rect.y - origin.y) / direction.y);
    }
    if (t == Mathf::Infinity) {
        return origin;
    }
    // With the origin on an edge, rounding can make t slightly negative, which would step
    // backwards.
    return origin + direction * std::max(0.0f, t);
}

// Angles run counter-clockwise from the positive x axis: 0 is right, 90 is up.
Vector2 Direction(float degrees) {
    const float radians = degrees * Mathf::Deg2Rad;
    return {std::cos(radians), std::sin(radians)};
}

struct RadialSetup {
    Vector2 Center;
    float StartDegrees = 0.0f;
    float TotalDegrees = 360.0f;
};

RadialSetup Radial(FillMethod method, int origin, bool clockwise, Rect rect) {
    const Vector2 min = MinOf(rect);
    const Vector2 max = MaxOf(rect);
    const Vector2 mid = (min + max) * 0.5f;
    // The remainder of a negative number is negative in C++, so the second step is needed: -1
    // becomes 3, and 5 becomes 1. The tables below have four entries and rely on this range.
    origin = ((origin % 4) + 4) % 4;
    if (method == FillMethod::Radial90) {
        // Corner, and the edge direction the fill starts along when clockwise / counter-clockwise.
        const Vector2 corners[] = {min, {min.x, max.y}, max, {max.x, min.y}};
        // Either direction has to sweep its 90 degrees inside the rectangle. From the bottom-left
        // corner, clockwise starts upwards at 90 and ends at 0, while counter-clockwise starts at
        // 0 and ends at 90.
        const float clockwiseStart[] = {90.0f, 0.0f, 270.0f, 180.0f};
        const float counterStart[] = {0.0f, 270.0f, 180.0f, 90.0f};
        return {corners[origin], clockwise ? clockwiseStart[origin] : counterStart[origin], 90.0f};
    }
    // Bottom, left, top, right.
    const float toward[] = {270.0f, 180.0f, 90.0f, 0.0f};
    if (method == FillMethod::Radial180) {
        const Vector2 edges[] = {{mid.x, min.y}, {min.x, mid.y}, {mid.x, max.y}, {max.x, mid.y}};
        // Starts along the edge, a quarter turn from the direction pointing into the rectangle.
        const float inward = toward[origin] + 180.0f;
        // For the bottom edge, inward is 270 + 180 = 450, which is straight up. Clockwise then
        // starts at 540, pointing left, and sweeps over the top to the right. Angles past 360 do
        // no harm, as they only reach sine, cosine and Repeat.
        return {edges[origin], clockwise ? inward + 90.0f : inward - 90.0f, 180.0f};
    }
    return {mid, toward[origin], 360.0f};
}

} // namespace

void Image::SetNativeSize() {
    const SpritePtr& sprite = ActiveSprite();
    if (!sprite) {
        return;
    }
    RectTransform& rect = Rect();
    rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, sprite->Size().x);
    rect.SetSizeWithCurrentAnchors(RectAxis::Vertical, sprite->Size().y);
}

std::shared_ptr<Texture> Image::MainTexture() const {
    const SpritePtr& sprite = ActiveSprite();
    return sprite ? sprite->Texture() : nullptr;
}

platform::Rect Image::SpriteUv() const {
    const SpritePtr& sprite = ActiveSprite();
    return sprite ? sprite->UvRect() : platform::Rect(0.0f, 0.0f, 1.0f, 1.0f);
}

void Image::BuildMesh(UiMesh& mesh) const {
    const platform::Rect rect = Rect().GetRect();
    // BuildSliced and BuildTiled dereference the active sprite, so they must stay out of reach
    // without one.
    if (!ActiveSprite()) {
        // Without a sprite only simple and filled shapes make sense.
        if (m_type == ImageType::Filled) {
            BuildFilled(mesh, rect);
        } else {
            BuildSimple(mesh, rect);
        }
        return;
    }
    switch (m_type) {
    case ImageType::Simple:
        BuildSimple(mesh, rect);
        return;
    case ImageType::Sliced:
        BuildSliced(mesh, rect);
        return;
    case ImageType::Tiled:
        BuildTiled(mesh, rect);
        return;
    case ImageType::Filled:
        BuildFilled(mesh, rect);
        return;
    }
}

void Image::BuildSimple(UiMesh& mesh, platform::Rect rect) const {
    const SpritePtr& sprite = ActiveSprite();
    if (m_preserveAspect && sprite && sprite->Size().x > 0.0f && sprite->Size().y > 0.0f) {
        const float spriteAspect = sprite->Size().x / sprite->Size().y;
        // A rectangle of zero height counts as having the sprite's aspect; the else branch then
        // makes its width zero too.
        const float rectAspect = rect.height != 0.0f ? rect.width / rect.height : spriteAspect;
        // The side that is too long shrinks and the rest is split evenly. A 200 by 100 sprite in a
        // 100 by 100 rectangle has aspect 2 against 1, so the height becomes 50 and y moves up by
        // 25.
        if (spriteAspect > rectAspect) {
            const float height = rect.width / spriteAspect;
            rect.y += (rect.height - height) * 0.5f;
            rect.height = height;
        } else {
            const float width = rect.height * spriteAspect;
            rect.x += (rect.width - width) * 0.5f;
            rect.width = width;
        }
    }
    const platform::Rect uv = SpriteUv();
    mesh.AddQuad(MinOf(rect), MaxOf(rect), MinOf(uv), MaxOf(uv), GetColor());
}

void Image::BuildSliced(UiMesh& mesh, platform::Rect rect) const {
    const Sprite& sprite = *ActiveSprite();
    // The border holds left, bottom, right and top in x, y, z and w.
    Vector4 border = sprite.Border();
    // Borders that do not fit shrink in proportion.
    const float scaleX = border.x + border.z > rect.width && border.x + border.z > 0.0f
                             ? rect.width / (border.x + border.z)
                             : 1.0f;
    const float scaleY = border.y + border.w > rect.height && border.y + border.w > 0.0f
                             ? rect.height / (border.y + border.w)
                             : 1.0f;
    // Four cut lines per axis bound three columns and three rows. With borders of 30 and 30 in a
    // width of 40, the scale is 40 / 60, each border takes 20, and the middle column vanishes.
    const float xs[] = {rect.x, rect.x + border.x * scaleX, rect.x + rect.width - border.z * scaleX,
                        rect.x + rect.width};
    const float ys[] = {rect.y, rect.y + border.y * scaleY, rect.y + rect.height - border.w * scaleY,
                        rect.y + rect.height};
    const platform::Rect uv = SpriteUv();
    const Vector2 size = sprite.Size();
    // The texture cuts use the unscaled borders, so a shrunken corner still shows all of its
    // artwork. For a sprite 100 wide with borders of 30, they lie at 0.3 and 0.7 of the UV width.
    const float us[] = {uv.x, uv.x + uv.width * (size.x > 0.0f ? border.x / size.x : 0.0f),
                        uv.x + uv.width * (size.x > 0.0f ? 1.0f - border.z / size.x : 1.0f), uv.x + uv.width};
    const float vs[] = {uv.y, uv.y + uv.height * (size.y > 0.0f ? border.y / size.y : 0.0f),
                        uv.y + uv.height * (size.y > 0.0f ? 1.0f - border.w / size.y : 1.0f),
                        uv.y + uv.height};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !m_fillCenter) {
                continue;
            }
            // A missing border or a vanished middle leaves cells without area, which need no quad.
            if (xs[column + 1] - xs[column] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) {
                continue;
            }
            mesh.AddQuad({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row]},
                         {us[column + 1], vs[row + 1]}, GetColor());
        }
    }
}

void Image::BuildTiled(UiMesh& mesh, platform::Rect rect) const {
    const Vector2 tile = ActiveSprite()->Size();
    // A tile size of zero would keep the loops below from advancing, so the sprite is stretched
    // once instead.
    if (tile.x <= 0.0f || tile.y <= 0.0f) {
        BuildSimple(mesh, rect);
        return;
    }
    const platform::Rect uv = SpriteUv();
    // Tiles start at the bottom-left corner, and the last row and column are cut, not squeezed. A
    // width of 250 with tiles of 100 gives 100, 100 and 50, the last showing the left half of the
    // sprite. The quad count grows with the area divided by the tile's area.
    for (float y = rect.y; y < rect.y + rect.height; y += tile.y) {
        const float height = std::min(tile.y, rect.y + rect.height - y);
        for (float x = rect.x; x < rect.x + rect.width; x += tile.x) {
            const float width = std::min(tile.x, rect.x + rect.width - x);
            mesh.AddQuad({x, y}, {x + width, y + height}, MinOf(uv),
                         {uv.x + uv.width * width / tile.x, uv.y + uv.height * height / tile.y}, GetColor());
        }
    }
}

void Image::BuildFilled(UiMesh& mesh, platform::Rect rect) const {
    if (m_fillAmount <= 0.0f) {
        return;
    }
    if (m_fillMethod != FillMethod::Horizontal && m_fillMethod != FillMethod::Vertical) {
        BuildRadial(mesh, rect);
        return;
    }
    const platform::Rect uv = SpriteUv();
    platform::Rect part = rect;
    if (m_fillMethod == FillMethod::Horizontal) {
        part.width = rect.width * m_fillAmount;
        // Linear fills test only for origin 1; other values fill from the left or bottom. At 0.25
        // of a width of 200, the part is 50 wide and starts 150 further right.
        if (m_fillOrigin == 1) {
            part.x = rect.x + rect.width - part.width;
        }
    } else {
        part.height = rect.height * m_fillAmount;
        if (m_fillOrigin == 1) {
            part.y = rect.y + rect.height - part.height;
        }
    }
    // Texture coordinates are looked up in the full rectangle, so filling uncovers the sprite
    // instead of squeezing it into the part.
    mesh.AddQuad(MinOf(part), MaxOf(part), UvAt(rect, uv, MinOf(part)), UvAt(rect, uv, MaxOf(part)),
                 GetColor());
}

void Image::BuildRadial(UiMesh& mesh, platform::Rect rect) const {
    const RadialSetup setup = Radial(m_fillMethod, m_fillOrigin, m_fillClockwise, rect);
    const float sweep = setup.TotalDegrees * m_fillAmount;
    const float sign = m_fillClockwise ? -1.0f : 1.0f;
    const platform::Rect uv = SpriteUv();
    const auto vertex = [&](Vector2 point) {
        return UiVertex{Vector3(point, 0.0f), UvAt(rect, uv, point), GetColor()};
    };

    std::vector<std::pair<float, Vector2>> boundary;
    boundary.emplace_back(0.0f, RayExit(rect, setup.Center, Direction(setup.StartDegrees)));
    const Vector2 corners[] = {
        MinOf(rect), {rect.x, rect.y + rect.height}, MaxOf(rect), {rect.x + rect.width, rect.y}};
    // The outline bends at corners, so those strictly inside the sweep become extra points.
    for (const Vector2& corner : corners) {
        const Vector2 offset = corner - setup.Center;
        // Radial90 is centred on a corner, and that corner has no direction from itself.
        if (offset.SqrMagnitude() < 1e-8f) {
            continue;
        }
        const float angle = std::atan2(offset.y, offset.x) * Mathf::Rad2Deg;
        // Degrees travelled from the start in the fill's direction. In a square filled clockwise
        // from the bottom, the top-left corner lies at 135 and the start at 270, giving 135; a
        // half fill sweeps 180 and so includes it.
        const float along = Mathf::Repeat(sign * (angle - setup.StartDegrees), 360.0f);
        if (along > 1e-3f && along < sweep - 1e-3f) {
            boundary.emplace_back(along, corner);
        }
    }
    boundary.emplace_back(sweep, RayExit(rect, setup.Center, Direction(setup.StartDegrees + sign * sweep)));
    // Corners were added in a fixed order, but the outline must follow the sweep. The two ray ends
    // stay first and last, since accepted corners lie strictly between them.
    std::sort(boundary.begin(), boundary.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<UiVertex> fan;
    fan.push_back(vertex(setup.Center));
    for (const auto& [along, point] : boundary) {
        fan.push_back(vertex(point));
    }
    mesh.AddPolygon(fan);
}

// The UV rectangle's corners go to the quad's corners, so its size sets how much of the texture is
// stretched across.
void RawImage::BuildMesh(UiMesh& mesh) const {
    const platform::Rect rect = Rect().GetRect();
    mesh.AddQuad(MinOf(rect), MaxOf(rect), MinOf(m_uvRect), MaxOf(m_uvRect), GetColor());
}

} // namespace platform
