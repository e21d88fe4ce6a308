/*
 * Stores a rectangle as a corner plus a signed size and derives its edges on demand. The edge
 * getters sort the two ends, so the containment and overlap tests also work with a negative size,
 * while the setters and the normalized conversions use the raw fields.
 */
#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

// Axis-aligned rectangle: (x, y) is the minimum corner, width and height may be negative only when built so.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect Zero() { return {}; }
    // Swapped limits are kept as a negative size, not reordered.
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    // Handles negative width: x = 5 with width = -2 spans 3 to 5.
    constexpr float XMin() const { return Mathf::Min(x, x + width); }
    constexpr float YMin() const { return Mathf::Min(y, y + height); }
    constexpr float XMax() const { return Mathf::Max(x, x + width); }
    constexpr float YMax() const { return Mathf::Max(y, y + height); }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }

    // Keeps the opposite edge where it is.
    constexpr void SetXMin(float value) {
        float oldMax = x + width;
        x = value;
        width = oldMax - value;
    }
    constexpr void SetYMin(float value) {
        float oldMax = y + height;
        y = value;
        height = oldMax - value;
    }
    // Leaves x alone and measures from it, so a value below x gives a negative width.
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMax(float value) { height = value - y; }
    constexpr void SetCenter(Vector2 center) {
        x = center.x - width * 0.5f;
        y = center.y - height * 0.5f;
    }

    // Minimum edges inside, maximum edges outside, so tiled rects never both claim a point.
    constexpr bool Contains(Vector2 p) const {
        // A zero width or height contains nothing, because p.x cannot be both >= and < the same
        // edge.
        return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
    }
    constexpr bool Contains(Vector3 p) const { return Contains(Vector2{p.x, p.y}); }
    // Rects that only touch do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }

    // Runs from x towards x + width without sorting or clamping, so with a negative width 0 maps
    // to the right-hand edge.
    constexpr Vector2 NormalizedToPoint(Vector2 normalized) const {
        return {Mathf::LerpUnclamped(x, x + width, normalized.x),
                Mathf::LerpUnclamped(y, y + height, normalized.y)};
    }
    constexpr Vector2 PointToNormalized(Vector2 point) const {
        return {Mathf::InverseLerp(x, x + width, point.x), Mathf::InverseLerp(y, y + height, point.y)};
    }
};

// Compares raw fields exactly: (5, 0, -2, 1) and (3, 0, 2, 1) cover the same area but are unequal.
constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}

} // namespace platform
