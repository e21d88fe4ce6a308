#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/sdl/SurfaceValues.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace platform {
class Mesh;
} // namespace platform

namespace platform::sdl {

// A camera's opaque mesh draws gathered by what they draw (mesh, sub-mesh, queue, culling and values), so
// that the many copies of one model (road pieces, trees, houses) go to the GPU as one instanced call each.
// Groups keep the order of their first draw: the list stays roughly front to back, and within one object
// its sub-meshes keep their order. A backdrop (one placement spanning more than kBackdropSpan, the ground)
// draws after the rest, though its centre may sort it early: the depth the rest leaves then hides most of
// its pixels before they are shaded. For the same reason flat things (lower than kFlatHeight as placed:
// roads, the plates under buildings) draw after the solid ones that stand on them and hide parts of them.
class GlDrawGroups {
public:
    struct Group {
        const Mesh* Geometry = nullptr;
        int SubMesh = 0;
        int Queue = 0;
        bool CullBackFaces = true;
        SurfaceValues Values;
        std::vector<Matrix4x4> Placements;
    };

    void Add(const Mesh& mesh, int subMesh, int queue, bool cullBackFaces, const SurfaceValues& values,
             const Matrix4x4& localToWorld);
    bool Empty() const { return m_used == 0; }
    static constexpr float kBackdropSpan = 30.0f;
    static constexpr float kFlatHeight = 0.1f;

    std::span<const Group> Groups() const { return {m_groups.data(), m_used}; }
    // The groups in the order to draw them: solid ones, flat ones, then backdrops, each part in the order of
    // its first draw.
    std::span<const Group* const> InDrawOrder();
    // Forgets the draws, keeping the storage for the next camera.
    void Clear();

private:
    struct Key {
        const Mesh* Geometry = nullptr;
        int SubMesh = 0;
        int Queue = 0;
        bool CullBackFaces = true;
        bool operator==(const Key& other) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    enum class Layer { Solid, Flat, Backdrop };
    static bool IsBackdrop(const Group& group);
    static bool IsFlat(const Group& group);
    static Layer LayerOf(const Group& group);

    std::vector<Group> m_groups;
    std::size_t m_used = 0;
    std::vector<const Group*> m_order;
    std::vector<Layer> m_layers;
    // Groups by key; values differ between groups of one key (a tinted copy of a model).
    std::unordered_map<Key, std::vector<std::size_t>, KeyHash> m_byKey;
};

} // namespace platform::sdl
