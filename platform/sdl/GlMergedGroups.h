#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/sdl/GlResources.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <tuple>
#include <vector>

namespace platform {
class Mesh;
} // namespace platform

namespace platform::sdl {

// Many placements of one small model that stay where they are (the road pieces) drawn as a few meshes with
// the placements baked in. A software renderer runs its vertex pipeline once for each instance of an
// instanced draw, which for a few dozen triangles costs more than the triangles; a baked draw pays it once.
// The placements are baked by square patches of the ground, each when its placements are the ones it had
// the frame before: a change (a road repaired, a piece coming into view) bakes its patch again a frame
// later, and what moves (vehicles) stays instanced.
class GlMergedGroups {
public:
    // Fewer placements than this, or a bigger model, draw instanced as before.
    static constexpr std::size_t kMinPlacements = 16;
    static constexpr std::size_t kMaxModelVertices = 256;
    // The side of a patch, in world units.
    static constexpr float kPatchSpan = 16.0f;

    struct Baked {
        std::vector<MeshVertex> Vertices;
        std::vector<std::uint32_t> Indices;
    };
    // The sub-mesh's triangles once for each placement, the positions and normals placed in the world.
    static Baked Bake(const Mesh& mesh, int subMesh, std::span<const Matrix4x4> placements);

    // What to draw for a group: baked meshes (one sub-mesh each) and the placements still to draw instanced.
    struct Split {
        std::vector<const GlMesh*> Baked;
        std::vector<Matrix4x4> Instanced;
    };

    GlMergedGroups() = default;
    ~GlMergedGroups();
    GlMergedGroups(const GlMergedGroups&) = delete;
    GlMergedGroups& operator=(const GlMergedGroups&) = delete;

    // Fills `split` for these placements of the mesh; false (and `split` empty) when the group does not suit
    // baking at all and draws instanced as it is.
    bool Divide(const Mesh& mesh, int subMesh, std::span<const Matrix4x4> placements, Split& split);
    // Drops what no Divide asked for since the last call: a model or its patch gone from view.
    void EndFrame();
    std::size_t BakedCount() const;

private:
    // Mesh id, mesh version, sub-mesh, patch column, patch row.
    using Key = std::tuple<std::uint64_t, std::uint64_t, int, int, int>;
    struct Entry {
        std::vector<Matrix4x4> Placements;
        GlMesh Uploaded;
        bool Used = true;
    };
    void DividePatch(const Mesh& mesh, int subMesh, const Key& key, std::span<const Matrix4x4> placements,
                     Split& split);
    static void Upload(GlMesh& uploaded, const Baked& baked);
    static void Release(GlMesh& uploaded);

    std::map<Key, Entry> m_entries;
    std::vector<std::pair<std::pair<int, int>, Matrix4x4>> m_sorted;
    std::vector<Matrix4x4> m_patch;
};

} // namespace platform::sdl
