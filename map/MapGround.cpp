#include "map/Map.h"
#include "map/MapServices.h"
#include "platform/math/Vector4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <vector>

using platform::Color32;
using platform::Vector3;

namespace {

// Pixels per tile of the grid-line texture; the outermost ring of pixels is the line.
constexpr int kGridTexels = 16;

// A flat plane of one world unit centred on its object, as the map expects of its ground planes.
platform::MeshRenderer* CreatePlane(const char* name, platform::Transform* parent,
                                    std::shared_ptr<platform::Material> material) {
    platform::GameObject* object = platform::GameObject::Create(name, parent);
    object->AddComponent<platform::MeshFilter>()->SetSharedMesh(
        platform::MeshBuilder::PlaneGrid({1.0f, 1.0f}, 1, 1, Color32(255, 255, 255, 255), name));
    auto* renderer = object->AddComponent<platform::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    renderer->SetShadowCasting(platform::ShadowCastingMode::Off);
    return renderer;
}

std::shared_ptr<platform::Texture2D> CreateGridLineTexture() {
    auto texture = platform::Texture2D::Create(kGridTexels, kGridTexels);
    texture->SetName("GridLines");
    texture->SetWrap(platform::WrapMode::Repeat);
    std::vector<Color32> pixels(kGridTexels * kGridTexels, Color32(0, 0, 0, 0));
    for (int y = 0; y < kGridTexels; ++y) {
        for (int x = 0; x < kGridTexels; ++x) {
            if (x == 0 || y == 0 || x == kGridTexels - 1 || y == kGridTexels - 1) {
                pixels[static_cast<size_t>(y * kGridTexels + x)] = Color32(255, 255, 255, 90);
            }
        }
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

// How far the full grid's ground reaches under the play grid's plane, in tiles: the two planes overlap
// by this much, so no gap between them can show what lies beneath.
constexpr float kGroundOverlap = 0.05f;

// A unit plane like the map's ground planes, with `hole` (in the plane's own units) cut out: the full grid's
// ground around the play grid, which the play grid's plane fills, so no pixel of the ground is drawn twice.
// Four strips joined at the corners of the hole, without T-junctions that could open hairline cracks.
std::shared_ptr<platform::Mesh> PlaneWithHole(platform::Rect hole, const char* name) {
    const std::vector<Vector3> outer = {
        {-0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}};
    const std::vector<Vector3> inner = {{hole.XMin(), 0.0f, hole.YMin()},
                                        {hole.XMin(), 0.0f, hole.YMax()},
                                        {hole.XMax(), 0.0f, hole.YMax()},
                                        {hole.XMax(), 0.0f, hole.YMin()}};
    std::vector<Vector3> vertices = outer;
    vertices.insert(vertices.end(), inner.begin(), inner.end());
    std::vector<platform::Vector2> uvs;
    for (const Vector3& vertex : vertices) {
        uvs.push_back({vertex.x + 0.5f, vertex.z + 0.5f});
    }
    std::vector<int> triangles;
    for (int side = 0; side < 4; ++side) {
        const int next = (side + 1) % 4;
        // Wound as the plane's own quads: outer edge first, then back along the hole.
        triangles.insert(triangles.end(), {side, next, 4 + next, 4 + next, 4 + side, side});
    }
    auto mesh = platform::Mesh::Create(name);
    const size_t count = vertices.size();
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::vector<Vector3>(count, Vector3::Up()));
    mesh->SetUVs(std::move(uvs));
    mesh->SetColors32(std::vector<Color32>(count, Color32(255, 255, 255, 255)));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

// The renderer's own copy of its mesh with every vertex in one colour; shared meshes stay untouched.
void PaintVertexColors(platform::Renderer* renderer, Color32 color) {
    auto* filter = renderer->GetComponent<platform::MeshFilter>();
    if (filter == nullptr || filter->SharedMesh() == nullptr) {
        return;
    }
    std::shared_ptr<platform::Mesh> mesh = filter->SharedMesh()->Clone();
    mesh->SetColors32(std::vector<Color32>(static_cast<size_t>(mesh->VertexCount()), color));
    filter->SetSharedMesh(std::move(mesh));
}

// Gives the full grid's ground its shape: a frame around the play grid's plane while that shows, else whole.
void ShapeFullGround(platform::Renderer& full, const platform::Renderer& play, bool aroundPlay,
                     Color32 color) {
    auto* filter = full.GetComponent<platform::MeshFilter>();
    if (filter == nullptr) {
        return;
    }
    if (!aroundPlay) {
        filter->SetSharedMesh(platform::MeshBuilder::PlaneGrid({1.0f, 1.0f}, 1, 1, color, "FullGridTerrain"));
        return;
    }
    const platform::Transform* fullTransform = full.GetTransform();
    const platform::Transform* playTransform = play.GetTransform();
    const Vector3 scale = fullTransform->LocalScale();
    const Vector3 offset = playTransform->Position() - fullTransform->Position();
    const Vector3 half = playTransform->LocalScale() * 0.5f - Vector3::One() * kGroundOverlap;
    const platform::Rect hole =
        platform::Rect::MinMaxRect((offset.x - half.x) / scale.x, (offset.z - half.z) / scale.z,
                                   (offset.x + half.x) / scale.x, (offset.z + half.z) / scale.z);
    filter->SetSharedMesh(PlaneWithHole(hole, "FullGridTerrain"));
    PaintVertexColors(&full, color);
}

} // namespace

void Map::SetUpGroundPlanes() {
    platform::Transform* self = GetTransform();
    if (m_playGridTerrainRenderer == nullptr || m_fullGridTerrainRenderer == nullptr) {
        auto ground = platform::Material::Create(platform::Shader::Find("Standard"), "Ground");
        if (m_playGridTerrainRenderer == nullptr) {
            m_playGridTerrainRenderer = CreatePlane("PlayGridTerrain", self, ground);
        }
        if (m_fullGridTerrainRenderer == nullptr) {
            m_fullGridTerrainRenderer = CreatePlane("FullGridTerrain", self, ground);
        }
    }
    if (m_fullGridLinesRenderer == nullptr) {
        auto lines = platform::Material::Create(platform::Shader::Find("Transparent"), "GridLines");
        lines->SetTransparent(true);
        lines->SetTexture("_MainTex", CreateGridLineTexture());
        m_fullGridLinesRenderer = CreatePlane("FullGridLines", self, std::move(lines));
    }

    const Vector3 fullSize{static_cast<float>(m_fullGridSize.x), 1.0f, static_cast<float>(m_fullGridSize.y)};
    platform::Transform* play = m_playGridTerrainRenderer->GetTransform();
    play->SetPosition({m_playGridCentrePos.x, -0.01f, m_playGridCentrePos.z});
    play->SetLocalScale({static_cast<float>(m_playGridSize.x), 1.0f, static_cast<float>(m_playGridSize.y)});
    platform::Transform* full = m_fullGridTerrainRenderer->GetTransform();
    full->SetPosition({m_fullGridCentrePos.x, -0.02f, m_fullGridCentrePos.z});
    full->SetLocalScale(fullSize);
    PaintVertexColors(m_playGridTerrainRenderer.Get(), m_playGridTerrainColor);
    ShapeFullGround(*m_fullGridTerrainRenderer.Get(), *m_playGridTerrainRenderer.Get(),
                    m_playGridTerrainRenderer->IsEnabled(), m_fullGridTerrainColor);

    platform::Renderer* lines = m_fullGridLinesRenderer.Get();
    lines->GetTransform()->SetLocalScale(fullSize);
    if (const std::shared_ptr<platform::Material>& shared = lines->SharedMaterial()) {
        auto tiled = platform::Material::Copy(*shared);
        tiled->SetVector("_MainTex_ST", {fullSize.x, fullSize.z, 0.0f, 0.0f});
        lines->SetSharedMaterial(std::move(tiled));
    }
    lines->GetGameObject()->SetActive(m_gridlinesStayOn);
}

void Map::Start() {
    MapServices::InitGroundMaterial(m_playGridTerrainRenderer.Get());
    MapServices::InitGroundMaterial(m_fullGridTerrainRenderer.Get());
}

void Map::UpdateGroundVisibility() {
    platform::Renderer* play = m_playGridTerrainRenderer.Get();
    const bool showPlay = !MapServices::IsLayoutTestMode();
    if (play == nullptr || play->IsEnabled() == showPlay) {
        return;
    }
    play->SetEnabled(showPlay);
    if (platform::Renderer* full = m_fullGridTerrainRenderer.Get()) {
        ShapeFullGround(*full, *play, showPlay, m_fullGridTerrainColor);
    }
}

void Map::DrawGridOutlines() const {
    const platform::Renderer* lines = m_fullGridLinesRenderer.Get();
    if (lines == nullptr || !lines->GetGameObject()->ActiveInHierarchy()) {
        return;
    }
    const auto outline = [](Vector3 corner, Vector2i size, float unit, float height, platform::Color color,
                            float width) {
        const Vector3 low{corner.x, height, corner.z};
        const Vector3 high{corner.x + static_cast<float>(size.x) * unit, height,
                           corner.z + static_cast<float>(size.y) * unit};
        MapServices::DrawGroundRectangle(low, high, color, width);
    };
    outline(m_playGridBottomLeftPos, m_playGridSize, m_unitSize, 0.2f, platform::Color::Red(), 0.2f);
    outline(m_fullGridBottomLeftPos, m_fullGridSize, m_unitSize, 0.1f, platform::Color::White(), 0.1f);
}
