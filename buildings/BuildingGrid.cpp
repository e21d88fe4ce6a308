/*
 * Keeps a 16 x 16 colour array and one texture made from it, and builds the meshes and side
 * markers of a footprint overlay. SetColor and ClearColors change just the array and raise a dirty
 * flag; the texture follows when Apply uploads it. Init ties an overlay to that texture through
 * the grid material, then hands its two mesh filters a tile mesh and an outline mesh. The tile
 * mesh stores cell positions as texture coordinates, so recolouring needs no new mesh. The array,
 * flag and upload counter are static, so painting for one building replaces what another overlay
 * shows.
 */
#include "buildings/BuildingGrid.h"

#include "platform/math/Color32.h"
#include "platform/math/Vector2.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"

namespace {

using platform::Vector3;

// The quad of vertices 4q .. 4q + 3.
void AppendQuadTriangles(std::vector<int>& triangles, int quad) {
    // Quad 1 gives indices 4, 5, 6, 6, 7, 4. The caller must append exactly four vertices per
    // quad, in the same order as the quad numbers, or the indices point at the wrong corners.
    const int v = 4 * quad;
    triangles.insert(triangles.end(), {v, v + 1, v + 2, v + 2, v + 3, v});
}

std::string SizeName(const char* prefix, Vector2i tileSize) {
    return platform::Format("{0}{1}x{2}", prefix, tileSize.x, tileSize.y);
}

} // namespace

void BuildingGrid::SetColor(int x, int y, platform::Color col) {
    if (x < 0 || y < 0 || x >= Size || y >= Size) {
        platform::Log::Error(platform::Format("BuildingGrid.SetColor({0},{1}) Size={2}", x, y, Size));
        return;
    }
    // Cells are stored row by row: (3, 2) lands at 2 * 16 + 3 = 35.
    platform::Color& cell = s_gridColors[static_cast<size_t>(y * Size + x)];
    // Repainting a cell with the colour it already has leaves the flag alone, so an unchanged
    // footprint costs no upload.
    if (cell != col) {
        cell = col;
        s_dirty = true;
    }
}

// Reading outside the map quietly yields the clear colour, whereas SetColor logs an error for the
// same coordinates.
platform::Color BuildingGrid::GetColor(int x, int y) {
    if (x < 0 || y < 0 || x >= Size || y >= Size) {
        return platform::Color::Clear();
    }
    return s_gridColors[static_cast<size_t>(y * Size + x)];
}

const std::shared_ptr<platform::Texture2D>& BuildingGrid::SharedTexture() {
    static const std::shared_ptr<platform::Texture2D> texture = [] {
        auto created = platform::Texture2D::Create(Size, Size);
        // Every quad samples an exact cell centre.
        created->SetFilter(platform::FilterMode::Point);
        // The texture starts with whatever has been painted before the first call. The dirty flag
        // stays as it was, so the next Apply may upload the same colours again.
        created->SetPixels(s_gridColors);
        created->Apply();
        return created;
    }();
    return texture;
}

// The counter rises only when an upload really happens, so a skipped call leaves ApplyCount
// unchanged.
void BuildingGrid::Apply(bool force) {
    if (!s_dirty && !force) {
        return;
    }
    const std::shared_ptr<platform::Texture2D>& texture = SharedTexture();
    texture->SetPixels(s_gridColors);
    texture->Apply();
    s_dirty = false;
    ++s_applyCount;
}

void BuildingGrid::ClearColors() {
    s_gridColors.fill(platform::Color::Clear());
    s_dirty = true;
}

// A colour map already set on the material is kept; just an empty slot gets the shared texture.
// Markers are added without removing earlier ones, so a second call on the same overlay would
// double them.
void BuildingGrid::Init(Vector2i tileSize, float unit, const BuildingLevel::CarParks& slots) {
    const bool needsColorMap =
        m_materialGrid != nullptr && m_materialGrid->GetTexture(kColorMapProperty) == nullptr;
    m_textureDebug = SharedTexture();
    if (needsColorMap) {
        m_materialGrid->SetTexture(kColorMapProperty, m_textureDebug);
    }
    // The unit size is already baked into the mesh vertices, so any other scale here would size
    // the tiles twice.
    GetTransform()->SetLocalScale(Vector3::One());
    if (platform::MeshFilter* filter = m_meshFilterGrid.Get()) {
        filter->SetSharedMesh(BuildTileMesh(tileSize, unit));
    }
    if (platform::MeshFilter* filter = m_meshFilterGridOutline.Get()) {
        filter->SetSharedMesh(BuildOutlineMesh(tileSize, unit));
    }
    CreateMarkers(tileSize, slots);
}

std::shared_ptr<platform::Mesh> BuildingGrid::BuildTileMesh(Vector2i tileSize, float unit) {
    const int sx = tileSize.x;
    const int sy = tileSize.y;
    // With unit 1 the outer margin h is 0.05 and the inner margin l is 0.025. Two neighbouring
    // tiles each give up l, so the gap between them is as wide as the outer margin.
    const float h = kBorderMargin * unit;
    const float l = h * 0.5f;
    std::vector<Vector3> vertices;
    std::vector<platform::Vector2> uvs;
    std::vector<int> triangles;
    for (int k = 0; k < sy; ++k) {
        for (int i = 0; i < sx; ++i) {
            // The footprint is centred on the origin. With three tiles across and unit 1, tile 0
            // starts at -1.5 and its quad spans -1.45 to -0.525; tile 1 begins at -0.475.
            const float ox = unit * (static_cast<float>(i) - static_cast<float>(sx) * 0.5f);
            const float oz = unit * (static_cast<float>(k) - static_cast<float>(sy) * 0.5f);
            const float x0 = ox + (i == 0 ? h : l);
            const float x1 = ox + unit - (i == sx - 1 ? h : l);
            const float z0 = oz + (k == 0 ? h : l);
            const float z1 = oz + unit - (k == sy - 1 ? h : l);
            vertices.insert(vertices.end(), {{x0, 0.0f, z0}, {x0, 0.0f, z1}, {x1, 0.0f, z1}, {x1, 0.0f, z0}});
            // All four corners share one coordinate, so a tile has a single flat colour. Tile (2,
            // 1) samples 2.5 / 16 = 0.15625 and 1.5 / 16 = 0.09375. Footprints up to 16 tiles a
            // side stay inside the map.
            const platform::Vector2 cell{(static_cast<float>(i) + 0.5f) / static_cast<float>(Size),
                                         (static_cast<float>(k) + 0.5f) / static_cast<float>(Size)};
            uvs.insert(uvs.end(), {cell, cell, cell, cell});
            AppendQuadTriangles(triangles, k * sx + i);
        }
    }
    auto mesh = platform::Mesh::Create(SizeName("grid ", tileSize));
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<platform::Mesh> BuildingGrid::BuildOutlineMesh(Vector2i tileSize, float unit) {
    const int sx = tileSize.x;
    const int sy = tileSize.y;
    const float h = kBorderMargin * unit;
    const float l = h * 0.5f;
    const float halfX = unit * static_cast<float>(sx) * 0.5f;
    const float halfZ = unit * static_cast<float>(sy) * 0.5f;
    // The strip at line k of n lines: the outer lines lie fully inside the footprint, inner ones straddle.
    const auto lower = [&](int k, int n) {
        return k == 0 ? 0.0f : (k == n ? -h : -l);
    };
    const auto upper = [&](int k, int n) {
        return k == 0 ? h : (k == n ? 0.0f : l);
    };
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    // Runs on through both loops because their strips share one vertex list. A 3 x 2 footprint has
    // 3 + 4 = 7 strips and 28 vertices.
    int strip = 0;
    for (int k = 0; k <= sy; ++k, ++strip) {
        const float z = unit * static_cast<float>(k) - halfZ;
        const float zb = z + lower(k, sy);
        const float zt = z + upper(k, sy);
        vertices.insert(vertices.end(),
                        {{-halfX, 0.0f, zb}, {-halfX, 0.0f, zt}, {halfX, 0.0f, zt}, {halfX, 0.0f, zb}});
        AppendQuadTriangles(triangles, strip);
    }
    for (int k = 0; k <= sx; ++k, ++strip) {
        const float x = unit * static_cast<float>(k) - halfX;
        const float xl = x + lower(k, sx);
        const float xr = x + upper(k, sx);
        vertices.insert(vertices.end(),
                        {{xl, 0.0f, -halfZ}, {xl, 0.0f, halfZ}, {xr, 0.0f, halfZ}, {xr, 0.0f, -halfZ}});
        AppendQuadTriangles(triangles, strip);
    }
    // One colour per vertex, counted after both loops and before the vertices are moved into the
    // mesh.
    std::vector<platform::Color32> colors(vertices.size(), platform::Color32(0, 0, 0, 255));
    auto mesh = platform::Mesh::Create(SizeName("grid outline ", tileSize));
    mesh->SetVertices(std::move(vertices));
    mesh->SetColors32(std::move(colors));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

std::vector<BuildingGrid::MarkerPlacement>
BuildingGrid::MarkerPlacements(Vector2i tileSize, const BuildingLevel::CarParks& slots) {
    // Markers sit half a tile in from their edge, centred along it: a depth of 4 puts the front
    // marker at z = 1.5 and the back one at z = -1.5. A side without bays gets no entry.
    const float sx = static_cast<float>(tileSize.x);
    const float sy = static_cast<float>(tileSize.y);
    std::vector<MarkerPlacement> placements;
    if (!slots.m_slotsAlongFrontEdge.empty()) {
        placements.push_back({Edge::Front, {0.0f, 0.0f, sy / 2.0f - 0.5f}, {90.0f, 0.0f, 0.0f}});
    }
    if (!slots.m_slotsAlongBackEdge.empty()) {
        placements.push_back({Edge::Back, {0.0f, 0.0f, -sy / 2.0f + 0.5f}, {90.0f, 180.0f, 0.0f}});
    }
    if (!slots.m_slotsAlongLeftEdge.empty()) {
        placements.push_back({Edge::Left, {-sx / 2.0f + 0.5f, 0.0f, 0.0f}, {90.0f, 270.0f, 0.0f}});
    }
    if (!slots.m_slotsAlongRightEdge.empty()) {
        placements.push_back({Edge::Right, {sx / 2.0f - 0.5f, 0.0f, 0.0f}, {90.0f, 90.0f, 0.0f}});
    }
    return placements;
}

void BuildingGrid::CreateMarkers(Vector2i tileSize, const BuildingLevel::CarParks& slots) {
    platform::Transform* parent = GetTransform();
    for (const MarkerPlacement& placement : MarkerPlacements(tileSize, slots)) {
        // Without a template an empty object takes the marker's place, so the position and
        // rotation still exist under the overlay.
        platform::GameObject* marker = platform::TemplateLibrary::Has(m_prefabEdgeMarker)
                                           ? platform::Instantiate(m_prefabEdgeMarker, parent)
                                           : platform::GameObject::Create("EdgeMarker", parent);
        if (marker == nullptr) {
            continue;
        }
        marker->GetTransform()->SetLocalPosition(placement.LocalPosition);
        marker->GetTransform()->SetLocalEulerAngles(placement.LocalEulerAngles);
    }
}
