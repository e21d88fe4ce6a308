#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/BoundsUtility.h"
#include "platform/render/DrawItem.h"
#include "platform/render/RendererGrid.h"

#include <array>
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
    // The renderer was destroyed: nothing may read it any more.
    bool Gone = false;
};

// One camera's culled and sorted draws of the renderers whose items do not depend on the camera, kept
// between frames: while the camera's view and culling mask stay the same, a frame costs only the changes
// since the last one; when the camera moves, the lists are re-culled and re-sorted from the order they
// were in, which a small move hardly changes. Each listed item counts on its renderer (IsListed).
class CameraDrawCache {
public:
    // Same matrices, position and culling mask as the view the lists were made for.
    bool Matches(const CameraView& view) const;
    // Brings the lists up to date with the changes and the view: every renderer listed whose items pass
    // the view's culling mask and frustum, sorted; `grid` holds every renderer with listed items. `stamp` is
    // new for every call on any cache.
    void Update(const CameraView& view, const RendererGrid& grid, std::span<const DrawListChange> changes,
                std::uint64_t stamp);
    // Takes out what the changes say was listed and puts in what is listed now (the view still matches).
    // Before a re-cull (or a release) only what is gone or changed goes out, and a changed renderer whose
    // items pair up with its listed ones keeps its places: new items on the old sort keys.
    enum class ChangeUse { TakeOutAndPutIn, BeforeRecull };
    void Apply(std::span<const DrawListChange> changes, ChangeUse use = ChangeUse::TakeOutAndPutIn);
    // Drops the lists and their counts on the renderers; every change since the last update must have been
    // applied, so that no listed renderer is gone.
    void Release();

    const std::vector<DrawItem>& Opaque() const { return m_opaque; }
    const std::vector<DrawItem>& Transparent() const { return m_transparent; }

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

    // Where a grid cell stands to the view: every box in it out, every box in, or to be tested one by one.
    enum class CellView : std::uint8_t { Outside, Inside, Cut };

    static void Gather(std::vector<SortKey>& keys, std::vector<DrawItem>& out, float sign);
    void SetView(const CameraView& view, const RendererGrid& grid);
    CellView SeeCell(const RendererGrid::Cell& cell) const;
    void Follow(const CameraView& view, const RendererGrid& grid, std::uint64_t stamp);
    void Recull(std::vector<DrawItem>& list, std::uint64_t stamp);
    void GatherEntering(const RendererGrid& grid, std::uint64_t stamp);
    void AddEntering(const Renderer& renderer);
    bool Passes(const std::vector<DrawItem>& items, const Bounds& bounds) const;
    bool Passes(const Renderer& renderer) const;
    bool PassesInLayer(const Renderer& renderer) const;
    // Passes, answered for the renderer's whole cell where the cell lies wholly in or out of view.
    bool PassesInCell(const Renderer& renderer) const;
    float Distance(const Bounds& bounds) const;
    void Add(const std::vector<DrawItem>& items, const Bounds& bounds);
    void MarkRemoved(const std::vector<DrawItem>& items, const Bounds& bounds, bool gone);
    // A listed renderer still in view whose items pair up with its listed ones: each takes its old place
    // with its new sort distance and moves along the list to where it belongs, a few places for a small
    // move. False, touching nothing, otherwise.
    bool MoveInPlace(const DrawListChange& before, const DrawListChange& after);
    void CommitEdits();

    Matrix4x4 m_view;
    Matrix4x4 m_projection;
    Vector3 m_position;
    int m_cullingMask = 0;
    bool m_built = false;
    FrustumPlanes m_planes{};
    std::array<Vector3, 6> m_planeSigns{};
    std::vector<CellView> m_cellViews;

    std::vector<DrawItem> m_opaque;
    std::vector<DrawItem> m_transparent;
    // Pending edits of one Apply: positions to take out, items to merge in.
    std::vector<std::size_t> m_removeOpaque;
    std::vector<std::size_t> m_removeTransparent;
    std::vector<DrawItem> m_addOpaque;
    std::vector<DrawItem> m_addTransparent;
    std::vector<std::pair<std::uint64_t, std::size_t>> m_groups;
    // Which groups (by their first entry) moved in place.
    std::vector<bool> m_movedGroups;
    std::vector<SortKey> m_opaqueKeys;
    std::vector<SortKey> m_transparentKeys;
};

} // namespace platform
