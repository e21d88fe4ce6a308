#pragma once

#include "platform/math/Matrix4x4.h"

#include <memory>
#include <span>

namespace platform {

class Mesh;

struct CombineInstance {
    std::shared_ptr<const Mesh> SourceMesh;
    Matrix4x4 Transform = Matrix4x4::Identity();
};

struct CombineResult {
    int MeshCount = 0;
    int VertexCount = 0;
    int SkippedCount = 0;
};

// Merges meshes, each placed by its matrix, into one mesh with a single sub-mesh (world space when the
// matrices are local-to-world). The result stays addressable with 16-bit indices: a mesh that would take
// the running total to kMaxVertices or beyond is skipped and counted, and later smaller meshes still go in.
class MeshCombiner {
public:
    static constexpr int kMaxVertices = 65536;

    // Replaces the target's contents; null or empty source meshes are ignored (neither merged nor skipped).
    static CombineResult Combine(Mesh& target, std::span<const CombineInstance> instances);
};

} // namespace platform
