/*
 * Stores the vertex attributes and per-sub-mesh index lists of a mesh and checks them on the way
 * in. Vertices have to be set first, because the attribute and triangle setters measure their
 * input against the current vertex count. Edits to geometry or bounds end in Touch, which raises
 * the version and, for a watched mesh, the process-wide edit count. Ids come from RenderResources
 * and are held from construction to destruction.
 */
#include "platform/render/Mesh.h"

#include "platform/render/RenderResources.h"
#include "platform/scene/Log.h"

#include <cassert>

namespace platform {

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
    return std::make_shared<Mesh>(std::move(name));
}

Mesh::Mesh(std::string name)
    : m_id(RenderResources::Register(RenderResourceKind::Mesh)), m_name(std::move(name)) {}

Mesh::~Mesh() {
    RenderResources::Unregister(RenderResourceKind::Mesh, m_id);
}

// Going through Create gives the copy a fresh id, version 1 and no watch mark; just the name,
// geometry and bounds are carried over.
std::shared_ptr<Mesh> Mesh::Clone() const {
    auto copy = Create(m_name);
    copy->m_vertices = m_vertices;
    copy->m_normals = m_normals;
    copy->m_uvs = m_uvs;
    copy->m_colors = m_colors;
    copy->m_subMeshes = m_subMeshes;
    copy->m_bounds = m_bounds;
    return copy;
}

void Mesh::Clear() {
    m_vertices.clear();
    m_normals.clear();
    m_uvs.clear();
    m_colors.clear();
    // One empty sub-mesh is left, so SubMeshCount() stays at least 1 and SetTriangles can fill
    // slot 0 straight after a clear.
    m_subMeshes.assign(1, {});
    m_bounds = Bounds();
    Touch();
}

bool Mesh::CheckAttributeSize(size_t size, const char* what) const {
    // An empty list passes for a mesh of any size, which is how a caller removes an attribute.
    if (size == 0 || size == m_vertices.size()) {
        return true;
    }
    Log::Error(std::string("Mesh '") + m_name + "': " + what + " count " + std::to_string(size) +
               " does not match vertex count " + std::to_string(m_vertices.size()));
    return false;
}

bool Mesh::TrianglesFit(int vertexCount) const {
    for (const auto& subMesh : m_subMeshes) {
        for (int index : subMesh) {
            // Testing the upper end is enough here, since SetTriangles lets no negative index into
            // the lists.
            if (index >= vertexCount) {
                return false;
            }
        }
    }
    return true;
}

// With an unchanged count the normals, UVs, colours and triangles stay, so moving vertices each
// frame needs no other call. The bounds are not recalculated here. Going from 4 vertices to 3
// drops the attributes, and a triangle using index 3 fails the fit test (3 >= 3), which empties
// the index lists of all sub-meshes.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    const bool sameCount = vertices.size() == m_vertices.size();
    m_vertices = std::move(vertices);
    if (!sameCount) {
        m_normals.clear();
        m_uvs.clear();
        m_colors.clear();
        if (!TrianglesFit(VertexCount())) {
            Log::Error("Mesh '" + m_name +
                       "': triangles dropped, they address vertices that no longer exist");
            // The lists are emptied but their number is kept, so sub-mesh indices held by callers
            // remain in range.
            m_subMeshes.assign(m_subMeshes.size(), {});
        }
    }
    Touch();
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
    if (!CheckAttributeSize(normals.size(), "normal")) {
        return false;
    }
    m_normals = std::move(normals);
    Touch();
    return true;
}

bool Mesh::SetUVs(std::vector<Vector2> uvs) {
    if (!CheckAttributeSize(uvs.size(), "uv")) {
        return false;
    }
    m_uvs = std::move(uvs);
    Touch();
    return true;
}

bool Mesh::SetColors32(std::vector<Color32> colors) {
    if (!CheckAttributeSize(colors.size(), "colour")) {
        return false;
    }
    m_colors = std::move(colors);
    Touch();
    return true;
}

// Converts to 32-bit colours and leaves the length check to SetColors32.
bool Mesh::SetColors(std::span<const Color> colors) {
    std::vector<Color32> converted;
    converted.reserve(colors.size());
    for (const Color& color : colors) {
        converted.emplace_back(color);
    }
    return SetColors32(std::move(converted));
}

std::vector<Color> Mesh::Colors() const {
    std::vector<Color> colors;
    colors.reserve(m_colors.size());
    for (Color32 color : m_colors) {
        colors.push_back(color);
    }
    return colors;
}

void Mesh::SetSubMeshCount(int count) {
    assert(count >= 1 && "a mesh has at least one sub-mesh");
    m_subMeshes.resize(static_cast<size_t>(count < 1 ? 1 : count));
    Touch();
}

bool Mesh::SetTriangles(std::vector<int> triangles, int subMesh, bool calculateBounds) {
    assert(subMesh >= 0 && subMesh < SubMeshCount() && "sub-mesh index out of range");
    // Repeats the asserted condition because assert compiles to nothing under NDEBUG, and the
    // index is used to address m_subMeshes below.
    if (subMesh < 0 || subMesh >= SubMeshCount()) {
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh '" + m_name + "': triangle index count " + std::to_string(triangles.size()) +
                   " is not a multiple of 3");
        return false;
    }
    // The whole list is checked before anything is stored, so a refused call leaves the sub-mesh's
    // old triangles in place. With 4 vertices, {0, 1, 2, 2, 3, 4} is refused at index 4.
    for (int index : triangles) {
        if (index < 0 || index >= VertexCount()) {
            Log::Error("Mesh '" + m_name + "': triangle index " + std::to_string(index) +
                       " is out of range for " + std::to_string(VertexCount()) + " vertices");
            return false;
        }
    }
    m_subMeshes[static_cast<size_t>(subMesh)] = std::move(triangles);
    if (calculateBounds) {
        RecalculateBounds();
    }
    Touch();
    return true;
}

const std::vector<int>& Mesh::Triangles(int subMesh) const {
    assert(subMesh >= 0 && subMesh < SubMeshCount() && "sub-mesh index out of range");
    // The result is returned by reference, so the out-of-range case needs an empty list that
    // outlives the call.
    static const std::vector<int> kNone;
    if (subMesh < 0 || subMesh >= SubMeshCount()) {
        return kNone;
    }
    return m_subMeshes[static_cast<size_t>(subMesh)];
}

std::vector<int> Mesh::AllTriangles() const {
    std::vector<int> all;
    all.reserve(static_cast<size_t>(TriangleCount()) * 3);
    for (const auto& subMesh : m_subMeshes) {
        all.insert(all.end(), subMesh.begin(), subMesh.end());
    }
    return all;
}

int Mesh::TriangleCount() const {
    size_t indices = 0;
    for (const auto& subMesh : m_subMeshes) {
        indices += subMesh.size();
    }
    return static_cast<int>(indices / 3);
}

void Mesh::SetBounds(const Bounds& bounds) {
    m_bounds = bounds;
    Touch();
}

void Mesh::RecalculateBounds() {
    // front() on an empty vector is undefined, so a mesh without vertices gets default bounds
    // instead.
    if (m_vertices.empty()) {
        m_bounds = Bounds();
        Touch();
        return;
    }
    Vector3 lo = m_vertices.front();
    Vector3 hi = lo;
    for (const Vector3& v : m_vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    m_bounds = Bounds::FromMinMax(lo, hi);
    Touch();
}

// The cross product is left unnormalised while summing, as its length is twice the triangle's area
// and supplies the weight: legs of 2 and 3 at a right angle add a vector of length 6, legs of 1
// and 1 add length 1. Smoothing happens just between triangles that share a vertex index; corners
// duplicated at the same position keep separate normals and so a hard edge.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(m_vertices.size());
    for (const auto& subMesh : m_subMeshes) {
        for (size_t i = 0; i + 2 < subMesh.size(); i += 3) {
            const auto a = static_cast<size_t>(subMesh[i]);
            const auto b = static_cast<size_t>(subMesh[i + 1]);
            const auto c = static_cast<size_t>(subMesh[i + 2]);
            const Vector3 face = Vector3::Cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
    }
    for (Vector3& normal : normals) {
        normal = normal.Normalized();
    }
    m_normals = std::move(normals);
    Touch();
}

} // namespace platform
