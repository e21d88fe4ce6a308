/*
 * Merges many meshes into one by copying their transformed vertices and shifted indices into an
 * Accumulator, then loading that into the target. Combine decides which instances go in and Append
 * does the copying. The attribute lists grow in step with the vertices, with filler values where a
 * source lacks an attribute, and the flags record whether any source really had it. Source
 * sub-mesh boundaries are lost, as the indices end up in one list.
 */
#include "platform/render/MeshCombiner.h"

#include "platform/render/Mesh.h"

#include <vector>

namespace platform {

namespace {

struct Accumulator {
    std::vector<Vector3> Vertices;
    std::vector<Vector3> Normals;
    std::vector<Vector2> UVs;
    std::vector<Color32> Colors;
    std::vector<int> Triangles;
    bool AnyNormals = false;
    bool AnyUVs = false;
    bool AnyColors = false;
};

// Tested ahead of the vertex limit, so null and empty sources do not raise SkippedCount.
bool Accepts(const CombineInstance& instance) {
    return instance.SourceMesh != nullptr && instance.SourceMesh->VertexCount() > 0;
}

void Append(Accumulator& acc, const Mesh& mesh, const Matrix4x4& transform) {
    // Vertices already collected, hence the shift for this mesh's indices: after a mesh of 24
    // vertices, its index 0 becomes 24.
    const int base = static_cast<int>(acc.Vertices.size());
    // Normals follow the inverse transpose so non-uniform scale keeps them perpendicular to the surface.
    const Matrix4x4 normalMatrix = transform.Inverse().Transpose();
    const size_t count = static_cast<size_t>(mesh.VertexCount());
    for (size_t i = 0; i < count; ++i) {
        acc.Vertices.push_back(transform.MultiplyPoint3x4(mesh.Vertices()[i]));
        // Up, zero UV and white fill in for missing attributes. Without them the lists would fall
        // behind the vertex count and the target would refuse them.
        acc.Normals.push_back(mesh.Normals().empty()
                                  ? Vector3::Up()
                                  : normalMatrix.MultiplyVector(mesh.Normals()[i]).Normalized());
        acc.UVs.push_back(mesh.UVs().empty() ? Vector2{} : mesh.UVs()[i]);
        acc.Colors.push_back(mesh.Colors32().empty() ? Color32(255, 255, 255, 255) : mesh.Colors32()[i]);
    }
    acc.AnyNormals = acc.AnyNormals || !mesh.Normals().empty();
    acc.AnyUVs = acc.AnyUVs || !mesh.UVs().empty();
    acc.AnyColors = acc.AnyColors || !mesh.Colors32().empty();
    // A mirroring matrix turns the faces inside out; swapping two corners keeps them facing outwards.
    const bool mirrored = transform.Determinant() < 0.0f;
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        const std::vector<int>& triangles = mesh.Triangles(subMesh);
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            acc.Triangles.push_back(base + triangles[i]);
            acc.Triangles.push_back(base + triangles[mirrored ? i + 2 : i + 1]);
            acc.Triangles.push_back(base + triangles[mirrored ? i + 1 : i + 2]);
        }
    }
}

} // namespace

CombineResult MeshCombiner::Combine(Mesh& target, std::span<const CombineInstance> instances) {
    CombineResult result;
    Accumulator acc;
    for (const CombineInstance& instance : instances) {
        if (!Accepts(instance)) {
            continue;
        }
        const int count = instance.SourceMesh->VertexCount();
        // The total may reach 65535 but not 65536: after 40000 vertices a mesh of 25535 goes in,
        // while one of 25536 is skipped.
        if (result.VertexCount + count >= kMaxVertices) {
            ++result.SkippedCount;
            continue;
        }
        Append(acc, *instance.SourceMesh, instance.Transform);
        result.VertexCount += count;
        ++result.MeshCount;
    }
    // The target is changed only after the sources have been read, so it may itself be among the
    // instances.
    target.Clear();
    target.SetVertices(std::move(acc.Vertices));
    // An attribute that no source had stays empty in the target instead of being stored as filler.
    if (acc.AnyNormals) {
        target.SetNormals(std::move(acc.Normals));
    }
    if (acc.AnyUVs) {
        target.SetUVs(std::move(acc.UVs));
    }
    if (acc.AnyColors) {
        target.SetColors32(std::move(acc.Colors));
    }
    target.SetTriangles(std::move(acc.Triangles), 0, true);
    return result;
}

} // namespace platform
