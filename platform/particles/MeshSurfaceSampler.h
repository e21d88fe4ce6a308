#pragma once

#include "platform/math/Random.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace platform {

class Mesh;

// Uniform random points on a mesh's surface (triangles weighted by area) with their face normals, in the
// mesh's space scaled per axis. The area table is rebuilt only when the mesh, its version or the scale
// change.
class MeshSurfaceSampler {
public:
    struct Sample {
        Vector3 Position;
        Vector3 Normal = Vector3::Up();
    };

    // False when the mesh has no triangle with an area.
    bool Prepare(const Mesh& mesh, Vector3 scale);
    Sample Next(RandomSource& random) const;

private:
    const Mesh* m_mesh = nullptr;
    std::uint64_t m_meshId = 0;
    std::uint64_t m_version = 0;
    Vector3 m_scale;
    // Running total of triangle areas, one entry per triangle (over all sub-meshes).
    std::vector<float> m_cumulativeArea;
    std::vector<int> m_indices;
};

} // namespace platform
