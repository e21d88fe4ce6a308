/*
 * Turns groups of many placements of a small mesh into world-space meshes that one draw call can
 * show. Divide sorts the placements into ground patches and hands each patch to DividePatch, which
 * compares it with what m_entries remembers from earlier. A patch seen unchanged is baked,
 * uploaded and returned in split.Baked; a new or changed one goes to split.Instanced. EndFrame
 * must run once between frames, because it clears the Used marks that DividePatch relies on and
 * frees what was not asked for.
 */
#include "platform/sdl/GlMergedGroups.h"

#include "platform/render/Mesh.h"
#include "platform/sdl/GlInstanceBuffer.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {

// Compares the floats exactly, with no tolerance: the smallest movement counts as a change. Lists
// of different length are unequal.
bool SamePlacements(std::span<const Matrix4x4> a, std::span<const Matrix4x4> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Matrix4x4& x, const Matrix4x4& y) {
        return std::equal(std::begin(x.m), std::end(x.m), std::begin(y.m));
    });
}

// A fixed order of one patch's placements, whatever order the draw list gave them in.
bool PlacedBefore(const Matrix4x4& a, const Matrix4x4& b) {
    return std::lexicographical_compare(std::begin(a.m), std::end(a.m), std::begin(b.m), std::end(b.m));
}

// Floor, not a plain cast, keeps patches equally wide on both sides of zero: with a span of 16,
// -0.5 gives patch -1 and 15.9 gives 0, while a cast would put both in patch 0.
int PatchOf(float position) {
    return static_cast<int>(std::floor(position / GlMergedGroups::kPatchSpan));
}

} // namespace

GlMergedGroups::Baked GlMergedGroups::Bake(const Mesh& mesh, int subMesh,
                                           std::span<const Matrix4x4> placements) {
    const std::vector<MeshVertex> model = Interleave(mesh);
    const std::vector<int>& triangles = mesh.Triangles(subMesh);
    Baked baked;
    baked.Vertices.reserve(model.size() * placements.size());
    baked.Indices.reserve(triangles.size() * placements.size());
    for (const Matrix4x4& placement : placements) {
        // Taken before this placement's vertices are appended, so its indices point at its own
        // copy: with a 24-vertex model the second placement has base 24, and index 5 becomes 29.
        const auto base = static_cast<std::uint32_t>(baked.Vertices.size());
        // Column-major, as the instanced programs read it.
        const std::array<float, 9> normal = GlInstanceBuffer::NormalMatrix(placement);
        for (MeshVertex vertex : model) {
            const Vector3 p =
                placement.MultiplyPoint3x4({vertex.Position[0], vertex.Position[1], vertex.Position[2]});
            // Kept aside because each row below reads all three old components while the loop
            // overwrites them.
            const float n[3] = {vertex.Normal[0], vertex.Normal[1], vertex.Normal[2]};
            vertex.Position[0] = p.x;
            vertex.Position[1] = p.y;
            vertex.Position[2] = p.z;
            for (std::size_t row = 0; row < 3; ++row) {
                vertex.Normal[row] = normal[row] * n[0] + normal[3 + row] * n[1] + normal[6 + row] * n[2];
            }
            baked.Vertices.push_back(vertex);
        }
        for (const int index : triangles) {
            baked.Indices.push_back(base + static_cast<std::uint32_t>(index));
        }
    }
    return baked;
}

// Deletes GL objects, so the GL context must still be current here.
GlMergedGroups::~GlMergedGroups() {
    for (auto& [key, entry] : m_entries) {
        Release(entry.Uploaded);
    }
}

bool GlMergedGroups::Divide(const Mesh& mesh, int subMesh, std::span<const Matrix4x4> placements,
                            Split& split) {
    split.Baked.clear();
    split.Instanced.clear();
    if (placements.size() < kMinPlacements || mesh.Vertices().size() > kMaxModelVertices) {
        return false;
    }
    m_sorted.clear();
    for (const Matrix4x4& placement : placements) {
        // Elements 12 and 14 are the x and z translation of the column-major matrix; height plays
        // no part in the patch.
        m_sorted.push_back({{PatchOf(placement.m[12]), PatchOf(placement.m[14])}, placement});
    }
    // Patch first, so each patch is one unbroken run for the loop below; placement second, so
    // SamePlacements does not see a reordered draw list as a change.
    std::sort(m_sorted.begin(), m_sorted.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : PlacedBefore(a.second, b.second);
    });
    for (std::size_t first = 0; first < m_sorted.size();) {
        std::size_t last = first;
        m_patch.clear();
        while (last < m_sorted.size() && m_sorted[last].first == m_sorted[first].first) {
            m_patch.push_back(m_sorted[last++].second);
        }
        const auto [column, row] = m_sorted[first].first;
        DividePatch(mesh, subMesh, {mesh.Id(), mesh.Version(), subMesh, column, row}, m_patch, split);
        first = last;
    }
    return true;
}

void GlMergedGroups::DividePatch(const Mesh& mesh, int subMesh, const Key& key,
                                 std::span<const Matrix4x4> placements, Split& split) {
    auto [found, added] = m_entries.try_emplace(key);
    Entry& entry = found->second;
    // A fresh entry also starts with Used set, so only an entry that was already there can mean a
    // second request in this frame.
    if (!added && entry.Used) {
        // A second group of the same model here this frame (another tint): drawn as it comes.
        split.Instanced.insert(split.Instanced.end(), placements.begin(), placements.end());
        return;
    }
    entry.Used = true;
    if (!added && SamePlacements(entry.Placements, placements)) {
        // Built on the first frame that repeats the placements and reused after that, until they
        // change.
        if (entry.Uploaded.VertexArray == 0) {
            Upload(entry.Uploaded, Bake(mesh, subMesh, placements));
        }
        // The pointer leads into a map node, which stays put when other entries are added; it
        // holds until the entry is released or erased.
        split.Baked.push_back(&entry.Uploaded);
        return;
    }
    // New or changed since the last frame: remembered, and baked if it stays so.
    Release(entry.Uploaded);
    entry.Placements.assign(placements.begin(), placements.end());
    split.Instanced.insert(split.Instanced.end(), placements.begin(), placements.end());
}

// A mesh with a new version gets new keys, so the entries of its old version go unused and are
// dropped here.
void GlMergedGroups::EndFrame() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.Used) {
            it->second.Used = false;
            ++it;
            continue;
        }
        Release(it->second.Uploaded);
        it = m_entries.erase(it);
    }
}

std::size_t GlMergedGroups::BakedCount() const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& entry) {
        return entry.second.Uploaded.VertexArray != 0;
    }));
}

void GlMergedGroups::Upload(GlMesh& uploaded, const Baked& baked) {
    glGenVertexArrays(1, &uploaded.VertexArray);
    glGenBuffers(1, &uploaded.Vertices);
    glGenBuffers(1, &uploaded.Indices);
    glBindVertexArray(uploaded.VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, uploaded.Vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(baked.Vertices.size() * sizeof(MeshVertex)),
                 baked.Vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uploaded.Indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(baked.Indices.size() * sizeof(std::uint32_t)), baked.Indices.data(),
                 GL_STATIC_DRAW);
    DescribeMeshVertex();
    // The vertex array remembers its index buffer, so it is unbound before other code can bind
    // another one into it.
    glBindVertexArray(0);
    uploaded.SubMeshes = {{0, static_cast<GLsizei>(baked.Indices.size())}};
}

void GlMergedGroups::Release(GlMesh& uploaded) {
    if (uploaded.VertexArray == 0) {
        return;
    }
    glDeleteVertexArrays(1, &uploaded.VertexArray);
    glDeleteBuffers(1, &uploaded.Vertices);
    glDeleteBuffers(1, &uploaded.Indices);
    // Zeroed handles make a second Release do nothing and let DividePatch and BakedCount see that
    // nothing is uploaded.
    uploaded = {};
}

} // namespace platform::sdl
