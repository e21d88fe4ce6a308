#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Geometry built at run time. Every vertex attribute is either empty or exactly VertexCount() long, and
// every triangle index addresses an existing vertex; writes that would break this are logged and refused.
// Shared between filters and renderers through shared_ptr. The version changes with every edit so the
// backend knows when to upload again.
class Mesh {
public:
    static std::shared_ptr<Mesh> Create(std::string name = {});

    explicit Mesh(std::string name = {});
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // An independent copy with its own id.
    std::shared_ptr<Mesh> Clone() const;

    std::uint64_t Id() const { return m_id; }
    std::uint64_t Version() const { return m_version; }
    // Marks the mesh as one whose edits cached draw lists must notice; WatchedEdits counts such edits,
    // process-wide.
    void Watch() const { m_watched = true; }
    static std::uint64_t WatchedEdits() { return s_watchedEdits; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Removes all geometry and sub-meshes; the name stays.
    void Clear();

    // Attributes left from a different vertex count are dropped; triangles that no longer fit are
    // dropped with an error.
    void SetVertices(std::vector<Vector3> vertices);
    bool SetNormals(std::vector<Vector3> normals);
    bool SetUVs(std::vector<Vector2> uvs);
    bool SetColors32(std::vector<Color32> colors);
    bool SetColors(std::span<const Color> colors);

    const std::vector<Vector3>& Vertices() const { return m_vertices; }
    const std::vector<Vector3>& Normals() const { return m_normals; }
    const std::vector<Vector2>& UVs() const { return m_uvs; }
    const std::vector<Color32>& Colors32() const { return m_colors; }
    std::vector<Color> Colors() const;
    int VertexCount() const { return static_cast<int>(m_vertices.size()); }

    int SubMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    // Growing adds empty sub-meshes, shrinking drops the last ones.
    void SetSubMeshCount(int count);
    // Refused (false, logged) when the count is not a multiple of 3 or an index is out of range.
    bool SetTriangles(std::vector<int> triangles, int subMesh = 0, bool calculateBounds = true);
    const std::vector<int>& Triangles(int subMesh = 0) const;
    // All sub-meshes in order.
    std::vector<int> AllTriangles() const;
    int TriangleCount() const;

    const Bounds& GetBounds() const { return m_bounds; }
    void SetBounds(const Bounds& bounds);
    void RecalculateBounds();
    // Area-weighted face normals averaged per vertex.
    void RecalculateNormals();

private:
    bool CheckAttributeSize(size_t size, const char* what) const;
    bool TrianglesFit(int vertexCount) const;
    void Touch() {
        ++m_version;
        if (m_watched) {
            ++s_watchedEdits;
        }
    }

    static inline std::uint64_t s_watchedEdits = 0;

    std::uint64_t m_id = 0;
    std::uint64_t m_version = 1;
    // Drawn through a cached draw list, which has to hear of edits.
    mutable bool m_watched = false;
    std::string m_name;
    std::vector<Vector3> m_vertices;
    std::vector<Vector3> m_normals;
    std::vector<Vector2> m_uvs;
    std::vector<Color32> m_colors;
    std::vector<std::vector<int>> m_subMeshes{1};
    Bounds m_bounds;
};

} // namespace platform
