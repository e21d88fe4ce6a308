#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/BoundsUtility.h"
#include "platform/render/DrawItem.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class Renderer;

// One renderer's draw items before and after a change (sort distances unset; either side may be empty).
struct DrawListChange {
    std::uint64_t RendererId = 0;
    std::vector<DrawItem> Before;
    Bounds BeforeBounds;
    std::vector<DrawItem> After;
    Bounds AfterBounds;
};

// One camera's culled and sorted draws of the renderers whose items do not depend on the camera, kept
// between frames: while the camera's view and culling mask stay the same, a frame costs only the changes
// since the last one.
class CameraDrawCache {
public:
    // Same matrices, position and culling mask as the view the lists were made for.
    bool Matches(const CameraView& view) const;
    // Culls and sorts the listed items of these renderers from scratch.
    void Rebuild(const CameraView& view, std::span<Renderer* const> renderers);
    // Takes out what the changes say was listed and puts in what is listed now (the view still matches).
    void Apply(std::span<const DrawListChange> changes);

    const std::vector<DrawItem>& Opaque() const { return m_opaque; }
    const std::vector<DrawItem>& Transparent() const { return m_transparent; }
    bool Contains(const Renderer& renderer) const;

    // How many changes of the frontend's log are in the lists.
    std::size_t AppliedChanges = 0;
    int LastFrame = 0;

private:
    struct SortKey {
        int Queue;
        float Distance;
        std::uint64_t Order;
        int SubMesh;
        const DrawItem* Item;
    };

    static void Gather(std::vector<SortKey>& keys, std::vector<DrawItem>& out, float sign);
    bool Passes(const std::vector<DrawItem>& items, const Bounds& bounds) const;
    float Distance(const Bounds& bounds) const;
    void Add(const std::vector<DrawItem>& items, const Bounds& bounds);
    void MarkRemoved(const std::vector<DrawItem>& items, const Bounds& bounds);
    void CommitEdits();

    Matrix4x4 m_view;
    Matrix4x4 m_projection;
    Vector3 m_position;
    int m_cullingMask = 0;
    bool m_built = false;
    FrustumPlanes m_planes{};

    std::vector<DrawItem> m_opaque;
    std::vector<DrawItem> m_transparent;
    // Pending edits of one Apply: positions to take out, items to merge in.
    std::vector<std::size_t> m_removeOpaque;
    std::vector<std::size_t> m_removeTransparent;
    std::vector<DrawItem> m_addOpaque;
    std::vector<DrawItem> m_addTransparent;
    std::vector<std::pair<std::uint64_t, std::size_t>> m_groups;
    std::vector<SortKey> m_opaqueKeys;
    std::vector<SortKey> m_transparentKeys;
};

} // namespace platform
