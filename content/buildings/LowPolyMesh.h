#pragma once

#include "platform/math/Color32.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Mesh;
}

// Flat-shaded vertex-coloured shapes gathered into one mesh: boxes, gable roofs and prisms or cones of
// a few sides. Every face gets its own vertices and normal, so the model reads as faceted.
class LowPolyMesh {
public:
    // The game's camera never comes down to kLowestEye above the ground, so a face that looks straight
    // down from below that height shows only its back (culled, opaque or faded): a model that stands on the
    // ground upright leaves those faces out. Parts that turn (rotors, hands) keep them.
    enum class Undersides { Kept, LeftOut };
    static constexpr float kLowestEye = 1.5f;

    LowPolyMesh() = default;
    explicit LowPolyMesh(Undersides undersides) : m_undersides(undersides) {}

    // Axis-aligned box standing on `base` (the centre of its bottom face).
    void Box(platform::Vector3 base, platform::Vector3 size, platform::Color32 color);
    // A ridge roof on `base` over size.x by size.z, the ridge along X (or Z) at `height` above the eaves.
    void Gable(platform::Vector3 base, platform::Vector3 size, bool ridgeAlongX, platform::Color32 color);
    // A prism (radii equal), frustum or cone (top radius 0) of `sides` faces standing on `base`.
    void Frustum(platform::Vector3 base, float bottomRadius, float topRadius, float height, int sides,
                 platform::Color32 color);

    bool Empty() const { return m_vertices.empty(); }
    bool operator==(const LowPolyMesh& other) const = default;
    std::shared_ptr<platform::Mesh> Build(std::string name) const;

private:
    // Winds the face so it looks out from `inside`.
    void Face(std::vector<platform::Vector3> corners, platform::Vector3 inside, platform::Color32 color);

    bool IsHiddenUnderside(const std::vector<platform::Vector3>& corners, platform::Vector3 normal) const;

    Undersides m_undersides = Undersides::Kept;
    std::vector<platform::Vector3> m_vertices;
    std::vector<platform::Vector3> m_normals;
    std::vector<platform::Color32> m_colors;
    std::vector<int> m_triangles;
};
