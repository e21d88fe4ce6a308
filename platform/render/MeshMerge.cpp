/*
 * Collapses the mesh renderers under one object into a single mesh on that object, with one
 * sub-mesh per distinct material. CollectPieces picks renderers that can share one set of renderer
 * settings, Append copies their geometry into the part's local space, and BuildMesh turns the
 * result into a Mesh. MergeTree runs these in order and destroys the merged pieces in between
 * through Retire. Geometry and settings therefore have to be read out before the first Retire
 * call, because the pieces hold plain pointers to the renderers.
 */
#include "platform/render/MeshMerge.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace {

// Kept addressable with 16-bit indices, as the combiner keeps its meshes.
constexpr std::size_t kMaxVertices = 65535;

struct Piece {
    MeshRenderer* Renderer = nullptr;
    Matrix4x4 ToPart;
};

// Materials[i] belongs to Triangles[i], and that index later becomes both the sub-mesh and the
// material slot. The four vertex lists stay equally long.
struct MergedGeometry {
    std::vector<Vector3> Vertices;
    std::vector<Vector3> Normals;
    std::vector<Vector2> UVs;
    std::vector<Color32> Colors;
    std::vector<std::shared_ptr<Material>> Materials;
    std::vector<std::vector<int>> Triangles;
};

// These settings exist once per renderer or object, so pieces that differ in them cannot share a
// result. Materials are not compared, since each one gets its own sub-mesh.
bool SameLook(const Renderer& a, const Renderer& b) {
    return a.ActiveProperties() == b.ActiveProperties() && a.Layer() == b.Layer() &&
           a.ShadowCasting() == b.ShadowCasting() && a.ReceiveShadows() == b.ReceiveShadows();
}

// Materials match by pointer, so two equal copies form two groups, and null forms a group of its
// own. The returned reference lasts only until the next group is added, as emplace_back may move
// the lists; Append therefore asks again for each sub-mesh.
std::vector<int>& GroupFor(MergedGeometry& merged, const std::shared_ptr<Material>& material) {
    for (std::size_t i = 0; i < merged.Materials.size(); ++i) {
        if (merged.Materials[i] == material) {
            return merged.Triangles[i];
        }
    }
    merged.Materials.push_back(material);
    return merged.Triangles.emplace_back();
}

void Append(MergedGeometry& merged, const Mesh& mesh, const Matrix4x4& toPart,
            const std::vector<std::shared_ptr<Material>>& materials) {
    const int base = static_cast<int>(merged.Vertices.size());
    // Normals follow the inverse transpose so non-uniform scale keeps them perpendicular to the surface.
    const Matrix4x4 normalMatrix = toPart.Inverse().Transpose();
    for (int i = 0; i < mesh.VertexCount(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        merged.Vertices.push_back(toPart.MultiplyPoint3x4(mesh.Vertices()[at]));
        // Filler values keep the lists as long as the vertex list, which the setters called in
        // BuildMesh insist on.
        merged.Normals.push_back(mesh.Normals().empty()
                                     ? Vector3::Up()
                                     : normalMatrix.MultiplyVector(mesh.Normals()[at]).Normalized());
        merged.UVs.push_back(mesh.UVs().empty() ? Vector2{} : mesh.UVs()[at]);
        merged.Colors.push_back(mesh.Colors32().empty() ? Color32(255, 255, 255, 255) : mesh.Colors32()[at]);
    }
    // A mirroring matrix turns the faces inside out; swapping two corners keeps them facing outwards.
    const bool mirrored = toPart.Determinant() < 0.0f;
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        const auto slot = static_cast<std::size_t>(subMesh);
        // A sub-mesh beyond the renderer's material list goes to the null group: with materials
        // {A, B} and three sub-meshes, the third lands there.
        std::vector<int>& group = GroupFor(merged, slot < materials.size() ? materials[slot] : nullptr);
        const std::vector<int>& triangles = mesh.Triangles(subMesh);
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            group.push_back(base + triangles[i]);
            group.push_back(base + triangles[mirrored ? i + 2 : i + 1]);
            group.push_back(base + triangles[mirrored ? i + 1 : i + 2]);
        }
    }
}

// The first renderer with a non-empty mesh sets the look, and later ones that differ from it are
// passed over. Reaching the vertex limit ends the search altogether: after 40000 vertices a mesh
// of 30000 makes 70000 and stops it, even if a smaller one follows. If the very first mesh is too
// large, the list comes back empty and MergeTree changes nothing.
std::vector<Piece> CollectPieces(GameObject& part) {
    std::vector<Piece> pieces;
    const Matrix4x4 partFromWorld = part.GetTransform()->WorldToLocalMatrix();
    std::size_t vertices = 0;
    for (MeshRenderer* renderer : part.GetTransform()->GetComponentsInChildren<MeshRenderer>(true)) {
        const Mesh* mesh = renderer->GetMesh();
        if (mesh == nullptr || mesh->VertexCount() == 0 ||
            (!pieces.empty() && !SameLook(*pieces.front().Renderer, *renderer))) {
            continue;
        }
        vertices += static_cast<std::size_t>(mesh->VertexCount());
        if (vertices > kMaxVertices) {
            Log::Error("mesh merge of '" + part.GetName() + "' stops at " + std::to_string(kMaxVertices) +
                       " vertices; the rest stay separate");
            break;
        }
        // Read right to left, the product takes a point from the piece's local space to world
        // space and then into the part's.
        pieces.push_back({renderer, partFromWorld * renderer->GetTransform()->LocalToWorldMatrix()});
    }
    return pieces;
}

std::shared_ptr<Mesh> BuildMesh(MergedGeometry& merged, const std::string& name) {
    std::shared_ptr<Mesh> mesh = Mesh::Create(name);
    mesh->SetVertices(std::move(merged.Vertices));
    mesh->SetNormals(std::move(merged.Normals));
    mesh->SetUVs(std::move(merged.UVs));
    mesh->SetColors32(std::move(merged.Colors));
    // The slots must exist before the loop, because SetTriangles refuses a sub-mesh index that is
    // out of range.
    mesh->SetSubMeshCount(static_cast<int>(merged.Triangles.size()));
    for (std::size_t i = 0; i < merged.Triangles.size(); ++i) {
        // Bounds depend on the vertices alone, so they are skipped per group and calculated once
        // after the loop.
        mesh->SetTriangles(std::move(merged.Triangles[i]), static_cast<int>(i), false);
    }
    mesh->RecalculateBounds();
    return mesh;
}

// Takes a merged piece out of the tree; the part keeps its own filter and renderer for the result.
void Retire(MeshRenderer& renderer, const GameObject& part) {
    GameObject* object = renderer.GetGameObject();
    if (object == &part) {
        return;
    }
    for (MeshFilter* filter : object->GetComponents<MeshFilter>()) {
        DestroyImmediate(filter);
    }
    DestroyImmediate(&renderer);
    // An object that still has other components or children is kept, so anything below it that was
    // not merged survives.
    if (object->ComponentCount() == 1 && object->GetTransform()->ChildCount() == 0) {
        DestroyImmediate(object);
    }
}

} // namespace

// Returns the part's renderer, or null with the tree untouched when there is nothing to merge.
MeshRenderer* MeshMerge::MergeTree(GameObject& part) {
    const std::vector<Piece> pieces = CollectPieces(part);
    if (pieces.empty()) {
        return nullptr;
    }
    MergedGeometry merged;
    for (const Piece& piece : pieces) {
        Append(merged, *piece.Renderer->GetMesh(), piece.ToPart, piece.Renderer->SharedMaterials());
    }
    // Settings the merged pieces share, taken before any of them goes.
    const MeshRenderer& look = *pieces.front().Renderer;
    const SharedPropertyBlock sharedBlock = look.GetSharedPropertyBlock();
    // Copied out by value, since the renderer it comes from may be destroyed by Retire.
    MaterialPropertyBlock block;
    look.GetPropertyBlock(block);
    const ShadowCastingMode shadows = look.ShadowCasting();
    const bool receiveShadows = look.ReceiveShadows();
    const int layer = look.Layer();

    auto* filter = part.GetComponent<MeshFilter>();
    if (filter == nullptr) {
        filter = part.AddComponent<MeshFilter>();
    }
    auto* renderer = part.GetComponent<MeshRenderer>();
    if (renderer == nullptr) {
        renderer = part.AddComponent<MeshRenderer>();
    }
    // Deepest first, so an object emptied of its pieces has no children left either.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        Retire(*it->Renderer, part);
    }
    // The part may have been a piece itself; its old mesh was already copied into the merged
    // lists, so replacing it here loses nothing.
    filter->SetSharedMesh(BuildMesh(merged, part.GetName()));
    // The materials are in the same order as the sub-meshes just built, which pairs each group
    // with its material.
    renderer->SetSharedMaterials(std::move(merged.Materials));
    // A shared block is passed on as the same handle, so later edits to it still reach the merged
    // renderer; otherwise the copied values are set.
    if (sharedBlock != nullptr) {
        renderer->SetSharedPropertyBlock(sharedBlock);
    } else {
        renderer->SetPropertyBlock(block);
    }
    renderer->SetShadowCasting(shadows);
    renderer->SetReceiveShadows(receiveShadows);
    part.SetLayer(layer);
    return renderer;
}

} // namespace platform
